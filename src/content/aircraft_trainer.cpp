// Aircraft 0, the trainer: a high-wing cabin monoplane with wing struts and a tricycle gear, white
// with an orange cheatline over a navy pinstripe.
#include "content/aircraft_kit.h"
#include "content/mesh_builder.h"

namespace rf {

namespace {

// Describes one aircraft as data and small functions: body stations, paint rules, gear, wing
// struts and the sections of wing and tail, gathered in k_design and registered at start-up. The
// paint functions return a Slot, which indexes the design's colours, so both lists must keep the
// same order: orange is 2, the third colour. The body and strut functions are stored in the design
// and called when a mesh is built.
enum Slot { white, under, orange, navy, glass, tyre, metal, blade, blade_tip };

const std::vector<Station> k_body = {
    {-5.5f, 0.55f, 0.08f, 0.12f, 2.2f}, {-4.8f, 0.52f, 0.2f, 0.28f, 2.5f},
    {-3.5f, 0.42f, 0.38f, 0.5f, 2.8f},  {-2.2f, 0.32f, 0.56f, 0.76f, 3.0f},
    {-1.0f, 0.26f, 0.72f, 0.98f, 3.2f}, {0.3f, 0.2f, 0.8f, 1.1f, 3.2f},
    {0.5f, 0.2f, 0.8f, 1.1f, 3.2f},     {1.45f, 0.15f, 0.8f, 1.08f, 3.2f},
    {2.45f, 0.0f, 0.76f, 0.84f, 3.0f},  {3.2f, -0.1f, 0.7f, 0.7f, 2.8f},
    {3.9f, -0.15f, 0.62f, 0.6f, 2.5f},  {4.3f, -0.15f, 0.45f, 0.45f, 2.2f},
};

int body_paint(Vec3 c, Vec3 n) {
    const float e = elevation(station_at(k_body, c.z), c);
    if (c.z > 1.45f && c.z < 2.45f && e > 22) return glass;  // the windscreen
    const bool post = c.z > 0.3f && c.z < 0.5f;
    // With 16 segments the body has edges at 22.5 and 67.5 degrees, just inside these limits, so
    // the side windows end there and the roof stays white. The post fills the gap between the
    // stations at 0.3 and 0.5.
    if (c.z > -1.0f && c.z < 1.45f && e > 22 && e < 68 && !post) return glass;
    // The elevations body() passes to loft(), 3, -3 and -7, put mesh edges at the limits of both
    // stripes.
    if (std::abs(e) < 3) return orange;
    if (e < -3 && e > -7) return navy;
    return n.y < -0.5f ? under : white;
}

int wing_paint(Vec3 c, Vec3 n) {
    if (c.x > 6.1f) return orange;
    return n.y < 0 ? under : white;
}

int stabiliser_paint(Vec3 c, Vec3 n) {
    if (c.x > 2.1f) return orange;
    return n.y < 0 ? under : white;
}

int fin_paint(Vec3 c, Vec3) {
    if (c.x > 1.55f) return white;
    if (c.x > 1.2f) return orange;
    return c.x > 0.9f ? navy : white;
}

int propeller_paint(Vec3 c, Vec3) {
    const float r = glm::length(Vec2(c.x, c.y));
    if (r < 0.42f) return orange;  // the spinner
    return r > 1.2f ? blade_tip : blade;
}

// Declared early because wing_struts() reads k_design while design() refers to wing_struts().
// design() must only store that function: calling it would read k_design before it is built.
AircraftDesign design();
const AircraftDesign k_design = design();  // the struts need its frames

MeshData body() {
    MeshBuilder b;
    b.append(painted(loft(k_body, 16, {3, -3, -7}), body_paint));
    // Tricycle gear: spring legs out to the main wheels in their fairings, a straight nose leg.
    b.append(main_gear({.hub = {1.45f, -1.35f, -0.35f},
                        .leg_tops = {{0.55f, -0.75f, -0.3f}},
                        .width = 0.24f,
                        .leg_width = 0.09f,
                        .leg_depth = 0.22f,
                        .leg = white,
                        .tyre = tyre,
                        .rim = metal,
                        .pant = white}));
    // The nose wheel reaches down to -1.4 - 0.35 = -1.75, level with the main wheels at -1.35 -
    // 0.4, their default radius.
    b.append(centre_wheel({0, -0.6f, 3.6f}, {0, -1.4f, 3.5f}, 0.35f, 0.1f, metal, tyre, metal));
    return b.take();
}

MeshData wing_struts() {
    // From low on the cabin's side out to the wing's underside, in the wing's own space.
    MeshBuilder b;
    const Vec3 low = to_wing_space(k_design, {0.74f, -0.45f, 0.4f});
    // Lands at a y of about -0.12 in wing space, just inside the underside, which is at about
    // -0.14 there.
    const Vec3 high = to_wing_space(k_design, {3.5f, 1.35f, 0.4f});
    b.append(painted(strut(low, high, 0.08f, 0.3f), solid(white)));
    return b.take();
}

AircraftDesign design() {
    AircraftDesign d;
    d.name = "trainer";
    d.colours = {{0.96f, 0.96f, 0.93f, 1}, {0.76f, 0.78f, 0.8f, 1},  {0.95f, 0.42f, 0.08f, 1},
                 {0.1f, 0.16f, 0.38f, 1},  {0.1f, 0.16f, 0.22f, 1},  {0.07f, 0.07f, 0.08f, 1},
                 {0.55f, 0.57f, 0.6f, 1},  {0.16f, 0.16f, 0.17f, 1}, {0.95f, 0.8f, 0.15f, 1}};
    d.body = body;
    d.wing_root = {0, 1.38f, 0};
    d.dihedral = 1.5f;
    // Straight trailing edge, the outer part tapered on the leading edge.
    d.wings = {{{{0, 1.55f, 2.3f, 0.14f},
                 {3.0f, 1.55f, 2.3f, 0.14f},
                 {6.1f, 0.93f, 1.68f, 0.12f},
                 {6.6f, 0.85f, 1.6f, 0.12f}},
                0.45f,
                3.6f,
                6.3f,
                -0.2f}};
    d.wing_extras = wing_struts;
    d.wing_paint = wing_paint;
    // surface_from has to stay 0, or the check in elevator_mesh() fails.
    d.stabiliser = {{{0, 0.75f, 1.6f, 0.1f}, {2.1f, 0.34f, 1.19f, 0.1f}, {2.3f, 0.3f, 1.15f, 0.1f}},
                    0.3f,
                    0,
                    2.3f,
                    -0.3f};
    // The sections at 0.9, 1.2 and 1.55 lie on the straight taper from 0.5 to 2.0 (at 0.9, 0.75 -
    // 0.8 * 0.4 / 1.5 = 0.537); they leave the shape alone and give the bands of fin_paint() their
    // edges.
    d.fin = {{{0, 1.3f, 2.1f, 0.1f},
              {0.5f, 0.75f, 1.55f, 0.1f},
              {0.9f, 0.537f, 1.337f, 0.1f},
              {1.2f, 0.377f, 1.177f, 0.1f},
              {1.55f, 0.19f, 0.99f, 0.1f},
              {2.0f, -0.05f, 0.75f, 0.1f}},
             0.25f,
             0.25f,
             1.9f,
             -0.35f};
    d.stabiliser_paint = stabiliser_paint;
    d.fin_paint = fin_paint;
    d.propeller = {2, 1.4f, 0.28f, 0.42f, 0.8f};
    d.propeller_paint = propeller_paint;
    return d;
}

// Must stay below k_design: these variables are initialised in order, and registering reads the
// name and the wings at once.
const bool k_registered = register_aircraft(k_design);

}  // namespace

}  // namespace rf
