// Scattered props for the islands: two kinds of tree, a rock and a house, low-poly and
// coloured by one small palette texture so that each kind is one mesh and one draw. Each has a far
// copy of about a fifth of the triangles, of the same outline, for where it is a few pixels tall.
#include <cmath>
#include <vector>

#include "content/mesh_builder.h"
#include "content/painter.h"
#include "content/primitives.h"
#include "platform/scene/assets.h"

namespace rf {

namespace {

// The palette: 4 x 4 swatches. Every vertex of a part takes one swatch's centre, so no texture
// filtering mixes neighbours (the uvs do not change across a triangle).
enum Swatch {
    trunk,
    pine_needles,
    leaves,
    leaves_light,
    rock_light,
    rock_dark,
    wall,
    roof_red,
    roof_slate,
    window_glass,
    wall_ochre,
    door
};

constexpr int k_swatch_pixels = 16;

const Color k_palette[] = {{0.42f, 0.29f, 0.18f, 1}, {0.15f, 0.36f, 0.2f, 1},  {0.28f, 0.54f, 0.2f, 1},
                           {0.44f, 0.62f, 0.24f, 1}, {0.56f, 0.54f, 0.5f, 1},  {0.42f, 0.4f, 0.38f, 1},
                           {0.93f, 0.91f, 0.85f, 1}, {0.74f, 0.27f, 0.18f, 1}, {0.36f, 0.4f, 0.5f, 1},
                           {0.2f, 0.27f, 0.34f, 1},  {0.9f, 0.77f, 0.52f, 1},  {0.45f, 0.28f, 0.16f, 1}};

Vec2 swatch_uv(Swatch s) {
    return {(float(int(s) % 4) + 0.5f) / 4.0f, (float(int(s) / 4) + 0.5f) / 4.0f};
}

Image make_palette() {
    Painter canvas(4 * k_swatch_pixels, 4 * k_swatch_pixels);
    for (size_t i = 0; i < std::size(k_palette); ++i) {
        const float x = float(i % 4) * k_swatch_pixels, y = float(i / 4) * k_swatch_pixels;
        canvas.fill(shapes::polygon({{x, y},
                                     {x + k_swatch_pixels, y},
                                     {x + k_swatch_pixels, y + k_swatch_pixels},
                                     {x, y + k_swatch_pixels}}),
                    k_palette[i]);
    }
    return canvas.take();
}

// Appends `part` placed by `transform`, painted with one swatch.
void add(MeshBuilder& b, MeshData part, const Mat4& transform, Swatch s) {
    for (Vec2& uv : part.uvs) uv = swatch_uv(s);
    b.append(part, transform);
}

// A conifer about 11 units tall: a short trunk under two stacked cones.
MeshData make_pine() {
    MeshBuilder b;
    add(b, make_cylinder(5), MeshBuilder::place({0, 1.2f, 0}, {}, {0.7f, 2.4f, 0.7f}), trunk);
    add(b, make_cone(7), MeshBuilder::place({0, 4.6f, 0}, {}, {5.2f, 5.4f, 5.2f}), pine_needles);
    add(b, make_cone(7), MeshBuilder::place({0, 8.0f, 0}, {0, 25, 0}, {3.4f, 4.6f, 3.4f}), pine_needles);
    return b.take();
}

// A rounded solid about the y axis, 1 across and 1 high, centred on the origin: a body of revolution
// (about z) stood up.
MeshData blob(int segments, std::vector<Vec2> profile) {
    MeshBuilder b;
    b.append(make_lathe(profile, segments), MeshBuilder::place({0, 0, 0}, {-90, 0, 0}));
    return b.take();
}

MeshData crown(int segments) {
    return blob(segments, {{0, -0.5f}, {0.38f, -0.4f}, {0.5f, -0.05f}, {0.38f, 0.35f}, {0, 0.5f}});
}

// The pine's two cones as one, without the trunk they hide.
MeshData make_far_pine() {
    MeshBuilder b;
    add(b, make_cone(5), MeshBuilder::place({0, 6.1f, 0}, {}, {5.2f, 8.4f, 5.2f}), pine_needles);
    return b.take();
}

// A round broadleaf tree about 9 units tall: trunk and two crowns of leaves.
MeshData make_tree() {
    MeshBuilder b;
    add(b, make_cylinder(6), MeshBuilder::place({0, 1.8f, 0}, {}, {0.8f, 3.6f, 0.8f}), trunk);
    add(b, crown(8), MeshBuilder::place({0, 5.6f, 0}, {}, {6.0f, 5.0f, 6.0f}), leaves);
    add(b, crown(6), MeshBuilder::place({1.3f, 7.3f, 0.6f}, {0, 40, 0}, {3.6f, 3.2f, 3.6f}), leaves_light);
    return b.take();
}

// The broadleaf's crowns as one coarse crown over a three-sided trunk.
MeshData make_far_tree() {
    MeshBuilder b;
    add(b, make_cylinder(3), MeshBuilder::place({0, 1.8f, 0}, {}, {0.8f, 3.6f, 0.8f}), trunk);
    add(b, blob(5, {{0, -0.5f}, {0.45f, -0.25f}, {0.45f, 0.2f}, {0, 0.5f}}),
        MeshBuilder::place({0.4f, 6.0f, 0.2f}, {}, {6.4f, 5.8f, 6.4f}), leaves);
    return b.take();
}

// A boulder about 4 units across, half sunk, with a darker stone beside it.
MeshData make_rock() {
    const std::vector<Vec2> stone{{0, -0.5f}, {0.45f, -0.3f}, {0.4f, 0.25f}, {0, 0.5f}};
    MeshBuilder b;
    add(b, blob(6, stone), MeshBuilder::place({0, 0.5f, 0}, {8, 0, 5}, {4.4f, 2.8f, 3.6f}), rock_light);
    add(b, blob(5, stone), MeshBuilder::place({2.2f, 0.3f, 1.2f}, {0, 30, -6}, {2.2f, 1.5f, 1.8f}),
        rock_dark);
    return b.take();
}

// The bigger stone alone, coarser.
MeshData make_far_rock() {
    MeshBuilder b;
    add(b, blob(4, {{0, -0.5f}, {0.45f, -0.1f}, {0, 0.5f}}),
        MeshBuilder::place({0.4f, 0.5f, 0.2f}, {8, 0, 5}, {4.8f, 2.8f, 4.0f}), rock_light);
    return b.take();
}

// A small house about 6 x 5 x 6 units: walls, a pitched roof, a door and windows; the far copy
// leaves out the door and the windows.
MeshData make_house(bool far) {
    MeshBuilder b;
    MeshBuilder walls;
    walls.box({-3.0f, 0.0f, -2.4f}, {3.0f, 3.2f, 2.4f});
    add(b, walls.take(), Mat4(1.0f), wall);
    // The roof: two slopes over the long sides and the gables, overhanging a little.
    const float eave = 3.1f, ridge = 5.4f, half = 2.8f, length = 3.3f;
    MeshBuilder roof;
    const Vec3 left_normal = glm::normalize(Vec3(0, half, -(ridge - eave)));
    const Vec3 right_normal = glm::normalize(Vec3(0, half, ridge - eave));
    const Vec2 red = swatch_uv(roof_red);
    {
        // -z slope, then +z slope; clockwise seen from outside.
        uint32_t a = roof.vertex({-length, eave, -half}, left_normal, red);
        uint32_t c = roof.vertex({-length, ridge, 0}, left_normal, red);
        uint32_t d = roof.vertex({length, ridge, 0}, left_normal, red);
        uint32_t e = roof.vertex({length, eave, -half}, left_normal, red);
        roof.quad(a, c, d, e);
        a = roof.vertex({length, eave, half}, right_normal, red);
        c = roof.vertex({length, ridge, 0}, right_normal, red);
        d = roof.vertex({-length, ridge, 0}, right_normal, red);
        e = roof.vertex({-length, eave, half}, right_normal, red);
        roof.quad(a, c, d, e);
    }
    b.append(roof.take());
    MeshBuilder gables;
    const Vec2 white = swatch_uv(wall);
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 n{side, 0, 0};
        const float x = 3.0f * side;
        uint32_t a = gables.vertex({x, 3.2f, -2.4f}, n, white);
        uint32_t c = gables.vertex({x, ridge - 0.1f, 0}, n, white);
        uint32_t d = gables.vertex({x, 3.2f, 2.4f}, n, white);
        side > 0 ? gables.triangle(a, c, d) : gables.triangle(d, c, a);
    }
    b.append(gables.take());
    if (far) return b.take();
    MeshBuilder bits;
    bits.box({-0.6f, 0.0f, 2.38f}, {0.6f, 2.1f, 2.5f});
    add(b, bits.take(), Mat4(1.0f), door);
    for (float x : {-2.0f, 2.0f}) {
        for (float z : {-2.5f, 2.38f}) {
            MeshBuilder glass;
            glass.box({x - 0.55f, 1.3f, z}, {x + 0.55f, 2.3f, z + 0.12f});
            add(b, glass.take(), Mat4(1.0f), window_glass);
        }
    }
    return b.take();
}

const AssetRegistration k_props_palette{"props", [] { return make_palette(); }};
const AssetRegistration k_pine{"prop_pine", [] { return make_pine(); }};
const AssetRegistration k_tree{"prop_tree", [] { return make_tree(); }};
const AssetRegistration k_rock{"prop_rock", [] { return make_rock(); }};
const AssetRegistration k_house{"prop_house", [] { return make_house(false); }};
const AssetRegistration k_far_pine{"prop_pine_far", [] { return make_far_pine(); }};
const AssetRegistration k_far_tree{"prop_tree_far", [] { return make_far_tree(); }};
const AssetRegistration k_far_rock{"prop_rock_far", [] { return make_far_rock(); }};
const AssetRegistration k_far_house{"prop_house_far", [] { return make_house(true); }};

}  // namespace

}  // namespace rf
