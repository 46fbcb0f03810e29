// Reading a rendered frame's overlay as a player sees it: what covers a rect, the colour that ends
// up at a pixel, and how well a label stands out from what lies under it.
#pragma once
#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>

#include "platform/render/render_frame.h"

namespace rf::test {

// The rect an overlay item covers on screen, its transform applied (the bounding box when turned).
inline Rect screen_rect(const OverlayItem& item) {
    const Rect r = std::visit([](const auto& i) { return i.rect; }, item);
    const Affine2 m = std::visit([](const auto& i) { return i.transform; }, item);
    const Vec2 corners[] = {m.apply({r.x, r.y}), m.apply({r.x + r.width, r.y}),
                            m.apply({r.x, r.y + r.height}), m.apply({r.x + r.width, r.y + r.height})};
    Vec2 lo = corners[0], hi = corners[0];
    for (Vec2 c : corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

inline bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The colour a quad lays on a screen point (untransformed quads only), alpha included.
inline Color quad_colour_at(const OverlayQuad& q, Vec2 p) {
    Color c = q.color;
    if (q.texture && q.texture->width > 0) {
        const float u = q.uv.x + (p.x - q.rect.x) / q.rect.width * q.uv.width;
        const float v = q.uv.y + (p.y - q.rect.y) / q.rect.height * q.uv.height;
        const int x = std::clamp(int(u * float(q.texture->width)), 0, q.texture->width - 1);
        const int y = std::clamp(int(v * float(q.texture->height)), 0, q.texture->height - 1);
        const uint8_t* t = &q.texture->rgba[size_t(y * q.texture->width + x) * 4];
        c = {c.r * float(t[0]) / 255, c.g * float(t[1]) / 255, c.b * float(t[2]) / 255,
             c.a * float(t[3]) / 255};
    }
    return c;
}

inline Color blend(Color under, Color over) {
    const float a = over.a;
    return {over.r * a + under.r * (1 - a), over.g * a + under.g * (1 - a), over.b * a + under.b * (1 - a),
            1};
}

// The colour at a point after the overlay items [first, last) are drawn over `base`.
inline Color composite(const std::vector<OverlayItem>& items, size_t first, size_t last, Vec2 p, Color base) {
    for (size_t i = first; i < last; ++i)
        if (const auto* q = std::get_if<OverlayQuad>(&items[i]); q && q->rect.contains(p))
            base = blend(base, quad_colour_at(*q, p));
    return base;
}

// WCAG relative luminance and contrast ratio (1 to 21).
inline float luminance(Color c) {
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
inline float contrast(Color a, Color b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// How a label at overlay index `at` stands out at its centre, over `base` (what lies under the
// overlay), with everything drawn before it under it and everything after it over both.
inline float label_contrast(const std::vector<OverlayItem>& items, size_t at, Color base) {
    const auto& label = std::get<OverlayText>(items[at]);
    const Vec2 p = screen_rect(items[at]).center();
    Color under = composite(items, 0, at, p, base);
    Color ink = blend(under, label.color);
    return contrast(composite(items, at + 1, items.size(), p, ink),
                    composite(items, at + 1, items.size(), p, under));
}

}  // namespace rf::test
