// Aircraft 2, the racer: a low-wing aerobatic monoplane with a bubble canopy, a three-bladed
// propeller and spatted wheels, deep blue over a pale grey belly with a red pinstripe.
#include "content/aircraft_kit.h"
#include "content/mesh_builder.h"

namespace rf {

namespace {

enum Slot { blue, white, red, glass, tyre, metal, blade, blade_tip, belly };

const std::vector<Station> k_body = {
    {-5.0f, 0.3f, 0.06f, 0.1f, 2.0f},  {-4.4f, 0.28f, 0.16f, 0.26f, 2.2f}, {-3.0f, 0.22f, 0.32f, 0.48f, 2.4f},
    {-1.6f, 0.15f, 0.5f, 0.66f, 2.5f}, {-0.4f, 0.1f, 0.62f, 0.74f, 2.5f},  {1.0f, 0.05f, 0.68f, 0.74f, 2.4f},
    {2.3f, 0.0f, 0.7f, 0.72f, 2.2f},   {3.3f, 0.0f, 0.66f, 0.66f, 2.1f},   {3.9f, 0.0f, 0.5f, 0.5f, 2.0f},
    {4.15f, 0.0f, 0.36f, 0.36f, 2.0f},
};

int body_paint(Vec3 c, Vec3) {
    if (c.z > 3.3f) return red;  // the cowling's face
    const float e = elevation(station_at(k_body, c.z), c);
    if (e < -12) return belly;
    return e < -4 ? red : blue;
}

int wing_paint(Vec3 c, Vec3 n) {
    if (c.x > 4.6f) return red;
    if (n.y < 0) return belly;
    return c.x > 2.0f && c.x < 2.5f ? white : blue;
}

int stabiliser_paint(Vec3 c, Vec3 n) {
    if (c.x > 1.8f) return red;
    return n.y < 0 ? belly : blue;
}

int fin_paint(Vec3 c, Vec3) {
    if (c.x > 1.35f) return red;
    return c.x > 1.05f ? white : blue;
}

int propeller_paint(Vec3 c, Vec3) {
    const float r = glm::length(Vec2(c.x, c.y));
    if (r < 0.36f) return white;  // the spinner
    return r > 1.25f ? blade_tip : blade;
}

MeshData body() {
    MeshBuilder b;
    b.append(painted(loft(k_body, 16, {-4, -12}), body_paint));
    // A bubble canopy standing out of the fuselage's top behind the wing.
    b.append(painted(ellipsoid({0, 0.72f, -0.4f}, {0.44f, 0.5f, 1.5f}), solid(glass)));
    // Spring legs from under the wing's root to spatted wheels; a small tail wheel.
    b.append(main_gear({.hub = {1.25f, -1.35f, 1.05f},
                        .leg_tops = {{0.45f, -0.5f, 1.0f}},
                        .leg_width = 0.09f,
                        .leg_depth = 0.28f,
                        .leg = blue,
                        .tyre = tyre,
                        .rim = metal,
                        .pant = blue}));
    b.append(centre_wheel({0, 0.1f, -4.4f}, {0, -0.3f, -4.6f}, 0.15f, 0.06f, metal, tyre, metal));
    return b.take();
}

AircraftDesign design() {
    AircraftDesign d;
    d.name = "racer";
    d.colours = {{0.1f, 0.24f, 0.62f, 1},  {0.96f, 0.96f, 0.96f, 1}, {0.86f, 0.12f, 0.1f, 1},
                 {0.12f, 0.2f, 0.3f, 1},   {0.07f, 0.07f, 0.08f, 1}, {0.6f, 0.62f, 0.66f, 1},
                 {0.14f, 0.14f, 0.15f, 1}, {0.95f, 0.8f, 0.15f, 1},  {0.82f, 0.84f, 0.88f, 1}};
    d.body = body;
    d.wing_root = {0, -0.38f, 0};
    d.dihedral = 2.5f;
    // Straight trailing edge, tapered all along the leading edge; big ailerons.
    d.wings = {{{{0, 1.7f, 2.7f, 0.15f},
                 {2.0f, 1.16f, 2.16f, 0.138f},
                 {2.5f, 1.025f, 2.025f, 0.135f},
                 {4.6f, 0.458f, 1.458f, 0.122f},
                 {5.0f, 0.35f, 1.35f, 0.12f}},
                0.5f,
                1.4f,
                4.8f,
                -0.4f}};
    d.wing_paint = wing_paint;
    d.stabiliser = {{{0, 0.8f, 1.6f, 0.1f}, {1.8f, 0.395f, 1.195f, 0.1f}, {2.0f, 0.35f, 1.15f, 0.1f}},
                    0.3f,
                    0,
                    2.0f,
                    -0.2f};
    d.fin = {{{0, 1.1f, 1.9f, 0.1f},
              {1.05f, 0.52f, 1.32f, 0.1f},
              {1.35f, 0.36f, 1.16f, 0.1f},
              {1.7f, 0.1f, 0.9f, 0.1f}},
             0.25f,
             0.2f,
             1.65f,
             -0.15f};
    d.stabiliser_paint = stabiliser_paint;
    d.fin_paint = fin_paint;
    d.propeller = {3, 1.45f, 0.26f, 0.36f, 0.75f};
    d.propeller_paint = propeller_paint;
    return d;
}

const AircraftDesign k_design = design();
const bool k_registered = register_aircraft(k_design);

}  // namespace

}  // namespace rf
