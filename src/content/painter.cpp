// Anti-aliased shape painting for code-drawn textures.
#include "content/painter.h"

#include <algorithm>
#include <cmath>

namespace rf {

// Widening each factor to size_t before multiplying keeps a large canvas from overflowing int.
// Pixels are stored row by row.
Painter::Painter(int width, int height)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height), Color{0, 0, 0, 0}) {}

void Painter::fill(const shapes::Shape& shape, Color color) {
    fill(shape, [color](Vec2) { return color; });
}

void Painter::fill(const shapes::Shape& shape, const std::function<Color(Vec2)>& color) {
    // Shapes are distances (they change by at most one per pixel moved), so one value at a tile's
    // centre shows when no pixel of the tile can be touched: a tick mark costs its own pixels, not
    // the whole canvas.
    constexpr int k_tile = 8;
    // About 6.17: half a pixel of soft edge, the 5.66 from a tile's centre to its corner, and a
    // little slack for rounding.
    constexpr float k_reach = 0.5f + 0.5f * float(k_tile) * 1.41422f + 0.01f;
    for (int ty = 0; ty < height_; ty += k_tile) {
        for (int tx = 0; tx < width_; tx += k_tile) {
            // A shape function that grows faster than true distance would lose tiles here. Tiles
            // cut by the canvas border are still tested at their full-size centre, which only
            // makes the test more cautious.
            if (shape(Vec2(float(tx), float(ty)) + 0.5f * float(k_tile)) > k_reach) continue;
            fill_tile(shape, color, tx, ty, std::min(tx + k_tile, width_), std::min(ty + k_tile, height_));
        }
    }
}

// Bounds are half-open and must already be clipped to the canvas, because the pixel index is not
// checked.
void Painter::fill_tile(const shapes::Shape& shape, const std::function<Color(Vec2)>& color, int x0, int y0,
                        int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
            // Distance -0.5 or less gives full coverage, 0 gives half and 0.5 or more gives none.
            const float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
            if (coverage <= 0) continue;
            Color src = color(p);
            src.a *= coverage;
            // Straight-alpha "over".
            Color& dst = pixels_[size_t(y) * size_t(width_) + size_t(x)];
            // Dividing by the combined alpha keeps edges from darkening: half-covered opaque white
            // over an empty pixel gives a = 0.5 and r = 0.5 / 0.5 = 1.
            const float a = src.a + dst.a * (1 - src.a);
            if (a <= 0) continue;
            dst.r = (src.r * src.a + dst.r * dst.a * (1 - src.a)) / a;
            dst.g = (src.g * src.a + dst.g * dst.a * (1 - src.a)) / a;
            dst.b = (src.b * src.a + dst.b * dst.a * (1 - src.a)) / a;
            // Written last, since the three colour lines need the old alpha.
            dst.a = a;
        }
    }
}

// Copies the canvas out, so painting can go on afterwards. Values outside 0 to 1 are clamped only
// here.
Image Painter::take() const {
    Image image;
    image.width = width_;
    image.height = height_;
    image.rgba.reserve(pixels_.size() * 4);
    const auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (const Color& c : pixels_) {
        image.rgba.insert(image.rgba.end(), {byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
    }
    return image;
}

namespace shapes {

Shape circle(Vec2 center, float radius) {
    return [=](Vec2 p) { return glm::length(p - center) - radius; };
}

Shape ring(Vec2 center, float radius, float thickness) {
    return [=](Vec2 p) { return std::abs(glm::length(p - center) - radius) - thickness * 0.5f; };
}

Vec2 on_circle(Vec2 center, float radius, float degrees) {
    const float a = degrees * k_deg_to_rad;
    return center + radius * Vec2(std::cos(a), std::sin(a));
}

// Expects `to` >= `from`; the sweep may pass 360. From 300 to 420, a point at 30 degrees gives 30
// - 300 = -270, wrapped to 90, which is within the sweep of 120.
Shape arc(Vec2 center, float radius, float thickness, float from, float to) {
    const Vec2 start = on_circle(center, radius, from), end = on_circle(center, radius, to);
    return [=](Vec2 p) {
        const float angle = std::atan2(p.y - center.y, p.x - center.x) * k_rad_to_deg;
        float past_start = std::fmod(angle - from, 360.0f);
        if (past_start < 0) past_start += 360.0f;
        if (past_start <= to - from) return std::abs(glm::length(p - center) - radius) - thickness * 0.5f;
        // Beyond the sweep the nearest part of the band is one of its ends, which makes the round
        // caps.
        return std::min(glm::length(p - start), glm::length(p - end)) - thickness * 0.5f;
    };
}

Shape rounded_rect(Rect rect, float corner_radius) {
    const Vec2 center = rect.center();
    // Half size of the inner box left after taking the radius off each side. A 20 x 10 rect with
    // radius 3 gives (7, 2); its right edge, 10 from the centre, gives q.x = 3 and distance 3 - 3
    // = 0.
    const Vec2 half = Vec2(rect.width, rect.height) * 0.5f - corner_radius;
    return [=](Vec2 p) {
        const Vec2 q = glm::abs(p - center) - half;
        return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - corner_radius;
    };
}

Shape segment(Vec2 a, Vec2 b, float thickness) {
    return [=](Vec2 p) {
        const Vec2 ab = b - a;
        // The lower bound avoids 0 / 0 when a equals b, which then draws a dot.
        const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
        return glm::length(p - (a + ab * t)) - thickness * 0.5f;
    };
}

// Needs a non-empty list without equal neighbouring points, as each edge's squared length is a
// divisor. Distances stay squared until the single root at the end.
Shape polygon(std::vector<Vec2> v) {
    return [v = std::move(v)](Vec2 p) {
        float d = glm::dot(p - v[0], p - v[0]);
        float sign = 1;
        // j trails i and starts at the last point, so the closing edge is included.
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const Vec2 e = v[j] - v[i], w = p - v[i];
            const Vec2 closest = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            d = std::min(d, glm::dot(closest, closest));
            // Crossing count along a horizontal ray decides inside or outside.
            const bool c0 = p.y >= v[i].y, c1 = p.y<v[j].y, c2 = e.x * w.y> e.y * w.x;
            if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) sign = -sign;
        }
        return sign * std::sqrt(d);
    };
}

Shape unite(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); };
}

// Negating `cut` swaps its inside and outside: a point 3 deep in `from` and 1 deep in `cut` gives
// max(-3, 1) = 1, outside.
Shape subtract(Shape from, Shape cut) {
    return [from = std::move(from), cut = std::move(cut)](Vec2 p) { return std::max(from(p), -cut(p)); };
}

Color rgba(float r, float g, float b, float a) {
    return {r, g, b, a};
}

}  // namespace shapes

}  // namespace rf
