// Aircraft shapes: bodies lofted through cross-sections, wing panels on a symmetric profile.
#include "content/airframe.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "content/mesh_builder.h"
#include "content/primitives.h"

namespace rf {

namespace {

using Rows = std::vector<std::vector<Vec3>>;

// Quads between rows of points (each row as long), shaded smooth across the grid's own faces only,
// so that separate grids meet at hard edges. With `wrap` the last column joins the first. A quad
// runs row j, column i -> column i + 1 -> row j + 1: its front is d/dcolumn x d/drow. Each quad
// lends its corners the normal of its diagonals, which does not depend on how it is split.
void smooth_grid(MeshBuilder& b, const Rows& rows, bool wrap) {
    const size_t row_count = rows.size(), columns = rows.front().size();
    const size_t quads = wrap ? columns : columns - 1;
    const auto at = [&](size_t j, size_t i) { return j * columns + i % columns; };
    const auto position = [&](size_t k) { return rows[k / columns][k % columns]; };
    std::vector<Vec3> normals(row_count * columns, Vec3(0));
    std::vector<size_t> triangles;
    for (size_t j = 0; j + 1 < row_count; ++j) {
        for (size_t i = 0; i < quads; ++i) {
            const size_t a = at(j, i), b1 = at(j, i + 1), c = at(j + 1, i + 1), d = at(j + 1, i);
            const Vec3 n = glm::cross(position(c) - position(a), position(d) - position(b1));
            const size_t corners[2][3] = {{a, b1, c}, {a, c, d}};
            bool kept = false;
            for (const auto& t : corners) {
                const Vec3 face =
                    glm::cross(position(t[1]) - position(t[0]), position(t[2]) - position(t[0]));
                if (glm::length(face) <= 1e-9f) continue;  // collapsed at a point or an edge
                triangles.insert(triangles.end(), {t[0], t[1], t[2]});
                kept = true;
            }
            if (kept)
                for (size_t k : {a, b1, c, d}) normals[k] += n;
        }
    }
    std::vector<uint32_t> index(normals.size(), UINT32_MAX);
    for (size_t k : triangles) {
        if (index[k] == UINT32_MAX) index[k] = b.vertex(position(k), normals[k], {0, 0});
    }
    for (size_t t = 0; t < triangles.size(); t += 3)
        b.triangle(index[triangles[t]], index[triangles[t + 1]], index[triangles[t + 2]]);
}

// A flat fan over a convex outline; `forward` = the outline's order faces the front.
void cap(MeshBuilder& b, const std::vector<Vec3>& outline, bool forward) {
    Vec3 centre(0);
    for (Vec3 p : outline) centre += p;
    centre /= float(outline.size());
    const size_t n = outline.size();
    Vec3 normal(0);
    for (size_t i = 0; i < n; ++i) normal += glm::cross(outline[i] - centre, outline[(i + 1) % n] - centre);
    if (glm::length(normal) <= 1e-9f) return;
    if (!forward) normal = -normal;
    const uint32_t middle = b.vertex(centre, normal, {0, 0});
    std::vector<uint32_t> ring;
    for (Vec3 p : outline) ring.push_back(b.vertex(p, normal, {0, 0}));
    for (size_t i = 0; i < n; ++i) {
        const uint32_t p = ring[i], q = ring[(i + 1) % n];
        if (forward) {
            b.triangle(middle, p, q);
        } else {
            b.triangle(middle, q, p);
        }
    }
}

Vec3 on_station(const Station& s, float angle) {
    const float c = std::cos(angle), sn = std::sin(angle), e = 2.0f / s.round;
    return {s.w * std::copysign(std::pow(std::abs(c), e), c),
            s.y + s.h * std::copysign(std::pow(std::abs(sn), e), sn), s.z};
}

// Half the thickness at chord fraction f, for a thickness of t chords.
float half_thickness(float f, float t) {
    return 5.0f * t *
           (0.2969f * std::sqrt(f) - 0.1260f * f - 0.3516f * f * f + 0.2843f * f * f * f -
            0.1036f * f * f * f * f);
}

// Chord fractions from f0 to f1, closer together towards both ends, as many for every section of a
// panel so that their outlines pair up.
std::vector<float> fractions(float f0, float f1, int steps) {
    std::vector<float> out;
    for (int k = 0; k <= steps; ++k)
        out.push_back(f0 + (f1 - f0) * 0.5f * (1.0f - std::cos(glm::pi<float>() * float(k) / float(steps))));
    return out;
}

}  // namespace

MeshData loft(const std::vector<Station>& stations, int segments, const std::vector<float>& elevations) {
    std::vector<float> degrees;
    for (int i = 0; i < segments; ++i) degrees.push_back(360.0f * float(i) / float(segments));
    for (float e : elevations) {
        degrees.push_back(e < 0 ? e + 360.0f : e);
        degrees.push_back(180.0f - e);
    }
    std::sort(degrees.begin(), degrees.end());
    degrees.erase(std::unique(degrees.begin(), degrees.end(), [](float a, float b) { return b - a < 0.5f; }),
                  degrees.end());
    MeshBuilder b;
    Rows rows;
    for (const Station& s : stations) {
        std::vector<Vec3> row;
        for (float d : degrees) row.push_back(on_station(s, d * k_deg_to_rad));
        rows.push_back(std::move(row));
    }
    smooth_grid(b, rows, true);
    // Increasing angle runs counter-clockwise seen from the front: it faces +z.
    if (stations.front().w > 0 && stations.front().h > 0) cap(b, rows.front(), false);
    if (stations.back().w > 0 && stations.back().h > 0) cap(b, rows.back(), true);
    return b.take();
}

MeshData ellipsoid(Vec3 centre, Vec3 radii, int rings, int segments) {
    std::vector<Station> stations;
    for (int k = 0; k <= rings; ++k) {
        const float a = glm::pi<float>() * float(k) / float(rings);
        const float r = k == 0 || k == rings ? 0.0f : std::sin(a);  // exactly closed at the ends
        stations.push_back({centre.z - radii.z * std::cos(a), centre.y, radii.x * r, radii.y * r});
    }
    MeshData mesh = loft(stations, segments);
    for (Vec3& p : mesh.positions) p.x += centre.x;
    return mesh;
}

Station station_at(const std::vector<Station>& stations, float z) {
    if (z <= stations.front().z) return stations.front();
    for (size_t i = 0; i + 1 < stations.size(); ++i) {
        const Station &a = stations[i], &b = stations[i + 1];
        if (z > b.z) continue;
        const float t = (z - a.z) / (b.z - a.z);
        return {z, lerp(a.y, b.y, t), lerp(a.w, b.w, t), lerp(a.h, b.h, t), lerp(a.round, b.round, t)};
    }
    return stations.back();
}

float elevation(const Station& s, Vec3 p) {
    // The sampling angle's sine and cosine, from the superellipse's own powers.
    const float e = 0.5f * s.round;
    const float across = s.w > 0 ? std::pow(std::min(std::abs(p.x) / s.w, 1.0f), e) : 0.0f;
    const float up = s.h > 0 ? std::pow(std::min(std::abs(p.y - s.y) / s.h, 1.0f), e) : 0.0f;
    return std::copysign(std::atan2(up, across) * k_rad_to_deg, p.y - s.y);
}

MeshData wing_panel(const std::vector<Section>& sections, Chord keep, float hinge) {
    // Each section's outline as runs shaded on their own: the skin from the trailing edge over
    // the top, round the leading edge and back underneath, and the flat faces of a cut.
    struct Runs {
        std::vector<std::vector<Vec3>> runs;
        std::vector<Vec3> outline;
    };
    const auto outline_of = [&](const Section& s) {
        float f0 = 0, f1 = 1;
        if (s.chord > 0 && keep == Chord::ahead)
            f1 = std::clamp((s.z_le - hinge - k_hinge_gap) / s.chord, 0.05f, 1.0f);
        if (s.chord > 0 && keep == Chord::behind) f0 = std::clamp((s.z_le - hinge) / s.chord, 0.0f, 0.95f);
        const auto point = [&](float f, float side) {
            return Vec3(s.x, s.y + side * half_thickness(f, s.thickness) * s.chord, s.z_le - f * s.chord);
        };
        // The leading edge's curve needs the points; a control surface's flat faces do not.
        const std::vector<float> fs = fractions(f0, f1, keep == Chord::behind ? 3 : 6);
        std::vector<Vec3> upper, lower;
        for (auto it = fs.rbegin(); it != fs.rend(); ++it) upper.push_back(point(*it, 1));
        for (float f : fs) lower.push_back(point(f, -1));
        Runs r;
        if (f0 == 0) {
            std::vector<Vec3> skin = upper;
            skin.insert(skin.end(), lower.begin() + 1, lower.end());
            r.runs.push_back(skin);
        } else {
            r.runs.push_back(upper);
            r.runs.push_back({upper.back(), lower.front()});
            r.runs.push_back(lower);
        }
        if (f1 < 1) r.runs.push_back({lower.back(), upper.front()});
        for (const auto& run : r.runs)
            for (Vec3 p : run)
                if (r.outline.empty() || glm::length(p - r.outline.back()) > 1e-6f) r.outline.push_back(p);
        if (glm::length(r.outline.front() - r.outline.back()) <= 1e-6f) r.outline.pop_back();
        return r;
    };
    std::vector<Runs> outlines;
    for (const Section& s : sections) outlines.push_back(outline_of(s));
    MeshBuilder b;
    for (size_t run = 0; run < outlines.front().runs.size(); ++run) {
        Rows rows;
        for (const Runs& o : outlines) rows.push_back(o.runs[run]);
        smooth_grid(b, rows, false);
    }
    if (sections.front().chord > 0) cap(b, outlines.front().outline, false);
    if (sections.back().chord > 0) cap(b, outlines.back().outline, true);
    return b.take();
}

std::vector<Section> rounded_tip(Section tip, float length, int steps) {
    std::vector<Section> out{tip};
    const float middle = tip.z_le - 0.45f * tip.chord;
    for (int k = 1; k <= steps; ++k) {
        const float a = 0.5f * glm::pi<float>() * float(k) / float(steps);
        const float scale = k == steps ? 0.0f : std::cos(a);
        Section s = tip;
        s.x = tip.x + length * std::sin(a);
        s.chord = tip.chord * scale;
        s.z_le = middle + 0.45f * s.chord;
        out.push_back(s);
    }
    return out;
}

MeshData strut(Vec3 a, Vec3 b, float width, float depth) {
    const Vec3 along = b - a, y = glm::normalize(along);
    Vec3 x = glm::cross(y, Vec3(0, 0, 1));
    if (glm::length(x) < 1e-4f) x = Vec3(1, 0, 0);
    x = glm::normalize(x);
    const Vec3 z = glm::cross(x, y);
    Mat4 m(1.0f);
    m[0] = Vec4(x * width, 0);
    m[1] = Vec4(along, 0);
    m[2] = Vec4(z * depth, 0);
    m[3] = Vec4((a + b) * 0.5f, 1);
    MeshBuilder out;
    out.append(make_box(), m);
    return out.take();
}

MeshData wheel(Vec3 centre, float radius, float width) {
    const float k = width / (2.0f * radius), tube = k / (1.0f - k), scale = radius / (1.0f + tube);
    MeshBuilder b;
    b.append(make_torus(12, 6, tube), MeshBuilder::place(centre, {0, 90, 0}, Vec3(scale)));
    const float hub = (1.0f - tube) * scale * 1.15f;
    b.append(make_cylinder(10), MeshBuilder::place(centre, {0, 0, 90}, {2 * hub, width * 0.8f, 2 * hub}));
    return b.take();
}

}  // namespace rf
