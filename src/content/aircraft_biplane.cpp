// Aircraft 1, the biplane: staggered wings on cabane and interplane struts, an open cockpit with
// its pilot, a wooden propeller and spatted wheels; red with a white stripe, cream wings.
#include "content/aircraft_kit.h"
#include "content/mesh_builder.h"

namespace rf {

namespace {

enum Slot { red, cream, red_under, cream_under, white, black, glass, tyre, metal, leather, wood };

const std::vector<Station> k_body = {
    {-4.9f, 0.35f, 0.06f, 0.1f, 2.0f}, {-4.2f, 0.32f, 0.18f, 0.3f, 2.4f}, {-2.8f, 0.25f, 0.38f, 0.55f, 2.6f},
    {-1.4f, 0.2f, 0.58f, 0.76f, 2.8f}, {-1.2f, 0.19f, 0.6f, 0.77f, 2.8f}, {-0.2f, 0.15f, 0.7f, 0.84f, 2.8f},
    {1.0f, 0.1f, 0.75f, 0.86f, 2.6f},  {2.2f, 0.05f, 0.76f, 0.82f, 2.3f}, {3.0f, 0.05f, 0.74f, 0.76f, 2.0f},
    {3.6f, 0.05f, 0.66f, 0.66f, 2.0f}, {3.85f, 0.05f, 0.5f, 0.5f, 2.0f},
};

int body_paint(Vec3 c, Vec3 n) {
    if (c.z > 3.6f) return black;  // the cowling's face
    const float e = elevation(station_at(k_body, c.z), c);
    if (c.z > -1.2f && c.z < -0.2f && e > 70) return black;  // the cockpit
    if (e > -3 && e < 5) return white;
    return n.y < -0.5f ? red_under : red;
}

int wing_paint(Vec3 c, Vec3 n) {
    const bool upper = c.y > 1.0f;
    if (c.x > (upper ? 4.5f : 4.1f)) return red;
    return n.y < 0 ? cream_under : cream;
}

int stabiliser_paint(Vec3, Vec3 n) {
    return n.y < 0 ? cream_under : cream;
}

int fin_paint(Vec3 c, Vec3) {
    return c.x > 0.55f && c.x < 0.8f ? white : red;
}

int propeller_paint(Vec3 c, Vec3) {
    return glm::length(Vec2(c.x, c.y)) < 0.45f ? metal : wood;
}

MeshData body() {
    MeshBuilder b;
    b.append(painted(loft(k_body, 16, {-3, 5, 70}), body_paint));
    // The pilot's helmeted head behind a small windscreen.
    b.append(painted(ellipsoid({0, 1.12f, -0.75f}, Vec3(0.23f), 6, 10), solid(leather)));
    b.append(painted(strut({0, 0.95f, -0.05f}, {0, 1.25f, -0.22f}, 0.5f, 0.03f), solid(glass)));
    // Cabane struts up to the top wing, splayed wheel legs, a tail wheel.
    for (float side : {-1.0f, 1.0f})
        for (float z : {1.5f, 0.6f})
            b.append(painted(strut({side * 0.4f, 0.85f, z}, {side * 0.6f, 1.68f, z + 0.35f}, 0.07f, 0.14f),
                             solid(black)));
    b.append(main_gear({.hub = {1.05f, -1.35f, 1.3f},
                        .leg_tops = {{0.45f, -0.6f, 1.6f}, {0.4f, -0.62f, 0.5f}},
                        .leg_width = 0.07f,
                        .leg_depth = 0.14f,
                        .leg = black,
                        .tyre = tyre,
                        .rim = metal,
                        .pant = red}));
    b.append(centre_wheel({0, 0.2f, -4.3f}, {0, -0.1f, -4.5f}, 0.12f, 0.06f, black, tyre, metal));
    return b.take();
}

// I-struts between the wings, in the wing's own space.
MeshData interplane_struts() {
    MeshBuilder b;
    for (float chord : {0.4f, 1.35f})
        b.append(painted(strut({3.7f, 0.05f, 1.55f - chord}, {3.7f, 2.2f, 2.15f - chord}, 0.07f, 0.16f),
                         solid(black)));
    return b.take();
}

AircraftDesign design() {
    AircraftDesign d;
    d.name = "biplane";
    d.colours = {{0.8f, 0.09f, 0.07f, 1}, {0.96f, 0.92f, 0.78f, 1}, {0.6f, 0.07f, 0.06f, 1},
                 {0.84f, 0.8f, 0.68f, 1}, {0.97f, 0.97f, 0.95f, 1}, {0.08f, 0.08f, 0.08f, 1},
                 {0.14f, 0.22f, 0.3f, 1}, {0.07f, 0.07f, 0.08f, 1}, {0.75f, 0.76f, 0.78f, 1},
                 {0.4f, 0.24f, 0.12f, 1}, {0.52f, 0.32f, 0.14f, 1}};
    d.body = body;
    d.wing_root = {0, -0.5f, 0};
    d.dihedral = 3.0f;
    // Square wings; the top one staggered forward, its root where the two halves meet on the
    // middle line.
    d.wings = {
        {{{0, 1.55f, 1.95f, 0.12f}, {4.1f, 1.55f, 1.95f, 0.12f}, {4.5f, 1.55f, 1.95f, 0.12f}},
         0.45f,
         2.3f,
         4.3f,
         0.1f},
        {{{0.118f, 2.15f, 1.95f, 0.12f, 2.25f},
          {4.5f, 2.15f, 1.95f, 0.12f, 2.25f},
          {4.9f, 2.15f, 1.95f, 0.12f, 2.25f}},
         0.45f,
         2.6f,
         4.7f,
         0.7f},
    };
    d.wing_extras = interplane_struts;
    d.wing_paint = wing_paint;
    d.stabiliser = {{{0, 0.75f, 1.5f, 0.1f}, {1.75f, 0.6f, 1.35f, 0.1f}}, 0.45f, 0, 1.75f, -0.2f};
    d.fin = {{{0, 0.9f, 1.65f, 0.1f},
              {0.55f, 0.675f, 1.425f, 0.1f},
              {0.8f, 0.57f, 1.32f, 0.1f},
              {1.1f, 0.45f, 1.2f, 0.1f}},
             0.55f,
             0.2f,
             1.1f,
             -0.2f};
    d.stabiliser_paint = stabiliser_paint;
    d.fin_paint = fin_paint;
    d.propeller = {2, 1.4f, 0.3f, 0.45f, 0.55f};
    d.propeller_paint = propeller_paint;
    return d;
}

const AircraftDesign k_design = design();
const bool k_registered = register_aircraft(k_design);

}  // namespace

}  // namespace rf
