// Building and registering an aircraft's parts from its design.
#include "content/aircraft_kit.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/mesh_builder.h"
#include "content/primitives.h"
#include "platform/core/check.h"
#include "platform/scene/assets.h"

namespace rf {

namespace {

// Turns a design's span sections into wing, tail, control surface and propeller meshes and
// registers them under names made from the design's. A wing is cut along its span at its control
// surface, which is built apart and moved so that its hinge line lies on the local x axis. Meshes
// are painted before they are mirrored, turned or moved, so paint functions see the design's own
// coordinates. Registration hands over builders that refer back to the design, which has to
// outlive them.
Section at_span(const std::vector<Section>& sections, float x) {
    for (size_t i = 0; i + 1 < sections.size(); ++i) {
        const Section &a = sections[i], &b = sections[i + 1];
        if (x > b.x && i + 2 < sections.size()) continue;
        // An x beyond the sections takes the values of the nearest end. On the trainer's wing, 3.6
        // lies between the sections at 3.0 and 6.1, so t is 0.6 / 3.1, about 0.19, and the chord
        // is 2.3 - 0.62 * 0.19, about 2.18.
        const float t = b.x > a.x ? std::clamp((x - a.x) / (b.x - a.x), 0.0f, 1.0f) : 0.0f;
        return {x, lerp(a.z_le, b.z_le, t), lerp(a.chord, b.chord, t), lerp(a.thickness, b.thickness, t),
                lerp(a.y, b.y, t)};
    }
    return sections.front();
}

// The sections from `from` to `to` along the span, cut to fit at both ends.
std::vector<Section> between(const std::vector<Section>& sections, float from, float to) {
    std::vector<Section> out{at_span(sections, from)};
    // Sections within 1e-4 of a cut are left out: the cut supplies one there, and a second would
    // make a panel of almost no width.
    for (const Section& s : sections)
        if (s.x > from + 1e-4f && s.x < to - 1e-4f) out.push_back(s);
    out.push_back(at_span(sections, to));
    return out;
}

// The rounded tip begins with the last section itself, so that one is dropped here to keep it from
// appearing twice. The wing needs at least one section.
std::vector<Section> with_tip(const Wing& wing) {
    std::vector<Section> all(wing.sections.begin(), wing.sections.end() - 1);
    for (const Section& s : rounded_tip(wing.sections.back(), wing.tip)) all.push_back(s);
    return all;
}

// Tail space from the fin's panel space: the span turns from +x to +y.
Mat4 fin_frame() {
    return MeshBuilder::place({0, 0, 0}, {0, 0, 90});
}

Vec3 hinge_origin(const Wing& wing) {
    return {wing.surface_from, at_span(wing.sections, wing.surface_from).y, wing.hinge};
}

// Up to three panels: root to control surface, the part ahead of the hinge, and from there to the
// end of the rounded tip. A surface starting at the root, as on a tailplane, leaves out the first.
MeshData wing_mesh(const Wing& wing, const Paint& paint) {
    const std::vector<Section> all = with_tip(wing);
    const float root = all.front().x, end = all.back().x;
    MeshBuilder b;
    if (wing.surface_from > root + 1e-3f)
        b.append(painted(wing_panel(between(all, root, wing.surface_from)), paint));
    b.append(painted(wing_panel(between(all, wing.surface_from, wing.surface_to), Chord::ahead, wing.hinge),
                     paint));
    b.append(painted(wing_panel(between(all, wing.surface_to, end)), paint));
    return b.take();
}

MeshData surface_mesh(const Wing& wing, const Paint& paint) {
    // Short of the panel's cut at both ends, so it swings clear of its neighbours.
    const std::vector<Section> span =
        between(with_tip(wing), wing.surface_from + k_hinge_gap, wing.surface_to - k_hinge_gap);
    MeshBuilder b;
    // Painted while still in panel space, so a coloured band runs on unbroken from the wing; only
    // then does the hinge move to the origin.
    b.append(painted(wing_panel(span, Chord::behind, wing.hinge), paint),
             glm::translate(Mat4(1.0f), -hinge_origin(wing)));
    return b.take();
}

MeshData mirrored(const MeshData& mesh) {
    MeshBuilder b;
    b.append(mesh, glm::scale(Mat4(1.0f), {-1, 1, 1}));
    return b.take();
}

MeshData tail_mesh(const AircraftDesign& design) {
    const MeshData stabiliser = wing_mesh(design.stabiliser, design.stabiliser_paint);
    MeshBuilder b;
    b.append(stabiliser);
    b.append(mirrored(stabiliser));
    b.append(wing_mesh(design.fin, design.fin_paint), fin_frame());
    return b.take();
}

// hinge_origin() takes surface_from off x, so mirroring at x = 0 matches the tailplane only when
// surface_from is 0.
MeshData elevator_mesh(const AircraftDesign& design) {
    // One piece across both sides: its hinge starts on the middle line.
    RF_CHECK(design.stabiliser.surface_from == 0, "an elevator spans the whole tailplane");
    const MeshData right = surface_mesh(design.stabiliser, design.stabiliser_paint);
    MeshBuilder b;
    b.append(right);
    b.append(mirrored(right));
    return b.take();
}

MeshData rudder_mesh(const AircraftDesign& design) {
    return surface_mesh(design.fin, design.fin_paint);
}

MeshData blades_mesh(const Propeller& p, const Paint& paint) {
    const float r = p.radius, c = p.chord, root = p.spinner_radius * 0.5f;
    const Wing blade{{{root, 0.35f * c, 0.7f * c, 0.2f},
                      {0.3f * r, 0.5f * c, c, 0.14f},
                      {0.6f * r, 0.48f * c, 0.95f * c, 0.12f},
                      {0.85f * r, 0.45f * c, 0.9f * c, 0.1f}},
                     0.15f * r};
    const MeshData one = painted(wing_panel(with_tip(blade)), paint);
    MeshBuilder b;
    // The right-hand matrix acts first: pitch about x, then the turn about z. Three blades stand
    // at 0, 120 and 240 degrees.
    for (int k = 0; k < p.blades; ++k)
        // Pitched about its own span, mostly across the turn.
        b.append(one, MeshBuilder::place({0, 0, 0}, {0, 0, 360.0f * float(k) / float(p.blades)}) *
                          MeshBuilder::place({0, 0, 0}, {70, 0, 0}));
    return b.take();
}

MeshData spinner_mesh(const Propeller& p, const Paint& paint) {
    const float r = p.spinner_radius, l = p.spinner_length;
    return painted(make_lathe({{0, -0.1f * l},
                               {r, 0},
                               {r, 0.12f * l},
                               {0.92f * r, 0.38f * l},
                               {0.72f * r, 0.62f * l},
                               {0.42f * r, 0.85f * l},
                               {0, l}},
                              16),
                   paint);
}

MeshData wheel_pant(Vec3 c, float r, float width) {
    const float w = 0.5f * width + 0.06f;
    return loft({{c.z - 1.9f * r, c.y + 0.25f * r, 0, 0},
                 {c.z - 1.1f * r, c.y + 0.16f * r, 0.8f * w, 0.72f * r},
                 {c.z, c.y + 0.12f * r, w, 0.95f * r},
                 {c.z + 0.8f * r, c.y + 0.12f * r, 0.85f * w, 0.72f * r},
                 {c.z + 1.3f * r, c.y + 0.16f * r, 0, 0}},
                12);
}

}  // namespace

Paint solid(int slot) {
    return [slot](Vec3, Vec3) { return slot; };
}

MeshData painted(MeshData mesh, const Paint& paint) {
    // The parameter hides the function of the same name, hence the qualified call.
    rf::paint(mesh, paint);
    return mesh;
}

MeshData painted_wheel(Vec3 centre, float radius, float width, int tyre, int hub) {
    // Measured in the y-z plane, square to the axle, so the swatch does not depend on the position
    // across the wheel's width.
    return painted(wheel(centre, radius, width), [=](Vec3 c, Vec3) {
        return glm::length(Vec2(c.y - centre.y, c.z - centre.z)) < 0.45f * radius ? hub : tyre;
    });
}

MeshData main_gear(const MainGear& g) {
    MeshBuilder right;
    for (Vec3 top : g.leg_tops)
        right.append(
            painted(strut(top, g.hub + Vec3(-0.1f, 0.1f, 0), g.leg_width, g.leg_depth), solid(g.leg)));
    right.append(painted_wheel(g.hub, g.radius, g.width, g.tyre, g.rim));
    right.append(painted(wheel_pant(g.hub, g.radius, g.width), solid(g.pant)));
    const MeshData side = right.take();
    MeshBuilder b;
    b.append(side);
    b.append(mirrored(side));
    return b.take();
}

MeshData centre_wheel(Vec3 leg_top, Vec3 hub, float radius, float leg_width, int leg, int tyre, int rim) {
    MeshBuilder b;
    b.append(painted(strut(leg_top, hub, leg_width, leg_width), solid(leg)));
    b.append(painted_wheel(hub, radius, 0.55f * radius, tyre, rim));
    return b.take();
}

// Undoes the wing object's placement, the bank by the dihedral and the offset to wing_root; the w
// of 1 makes the offset count.
Vec3 to_wing_space(const AircraftDesign& design, Vec3 p) {
    return Vec3(glm::inverse(MeshBuilder::place(design.wing_root, {0, 0, design.dihedral})) * Vec4(p, 1));
}

bool register_aircraft(const AircraftDesign& d) {
    Assets& assets = Assets::instance();
    const std::string& n = d.name;
    assets.register_image("livery_" + n, [&d] { return palette_image(d.colours); });
    assets.register_mesh(n + "_body", [&d] { return d.body(); });
    const auto wing_r = [&d] {
        MeshBuilder b;
        for (const Wing& w : d.wings) b.append(wing_mesh(w, d.wing_paint));
        if (d.wing_extras) b.append(d.wing_extras());
        return b.take();
    };
    assets.register_mesh(n + "_wing_r", wing_r);
    // wing_r is a local, so it is captured by copy; a reference would dangle once this function
    // returns.
    assets.register_mesh(n + "_wing_l", [wing_r] { return mirrored(wing_r()); });
    // The names stay distinct for up to two wings, since every wing after the first is called
    // upper.
    for (size_t i = 0; i < d.wings.size(); ++i) {
        const std::string name = n + (i == 0 ? "_aileron" : "_upper_aileron");
        const Wing& w = d.wings[i];
        assets.register_mesh(name + "_r", [&d, &w] { return surface_mesh(w, d.wing_paint); });
        assets.register_mesh(name + "_l", [&d, &w] { return mirrored(surface_mesh(w, d.wing_paint)); });
    }
    assets.register_mesh(n + "_tail", [&d] { return tail_mesh(d); });
    assets.register_mesh(n + "_elevator", [&d] { return elevator_mesh(d); });
    assets.register_mesh(n + "_rudder", [&d] { return rudder_mesh(d); });
    assets.register_mesh(n + "_spinner", [&d] { return spinner_mesh(d.propeller, d.propeller_paint); });
    assets.register_mesh(n + "_blades", [&d] { return blades_mesh(d.propeller, d.propeller_paint); });
    return true;
}

}  // namespace rf
