// An aircraft as the meshes of its parts, built from a design: the body, the wings with their
// ailerons, the tail with its elevator and rudder, the spinner and the blades. Every part is one
// mesh painted from the aircraft's palette ("tex:livery_NAME"), in the frame of the object that
// carries it in the aircraft's template (tools/scenegen/aircraft.py places the same frames):
//
//   NAME_body          aircraft space: nose towards +z, the flight's box collider around the origin
//   NAME_wing_r, _l    wing space: the right wing's object sits at `wing_root`, banked up by
//                      `dihedral`; the left one mirrors it
//   NAME_aileron_r, _l (and NAME_upper_aileron_r, _l for a second wing) hinge space: the hinge
//                      line on the local x axis, the trailing edge towards -z, placed in wing space
//                      at hinge_origin() of its wing (x mirrored on the left)
//   NAME_tail          tail space: the tailplane, and the fin, whose span runs up (+y)
//   NAME_elevator      hinge space, at (0, 0, stabiliser hinge) in tail space
//   NAME_rudder        hinge space, at (0, fin surface_from, fin hinge) in tail space, banked 90
//                      degrees so that its hinge (local x) stands up
//   NAME_spinner, NAME_blades  propeller space: turning about z
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "content/airframe.h"
#include "content/livery.h"

namespace rf {

// A lifting surface in panel space (span along +x) with one control surface behind a straight
// hinge at z = `hinge`, from `surface_from` to `surface_to` along the span.
struct Wing {
    std::vector<Section> sections;  // x increasing; the last one is where the rounded tip begins
    float tip = 0;                  // length of the rounded tip
    float surface_from = 0, surface_to = 0;
    float hinge = 0;
};

struct Propeller {
    int blades = 2;
    float radius = 1.4f;
    float chord = 0.28f;
    float spinner_radius = 0.4f, spinner_length = 0.8f;
};

struct AircraftDesign {
    std::string name;
    std::vector<Color> colours;
    std::function<MeshData()> body;  // painted, aircraft space
    Vec3 wing_root{0};
    float dihedral = 0;
    std::vector<Wing> wings;                // one per level on each side (a biplane has two)
    std::function<MeshData()> wing_extras;  // struts and the like, painted, right wing space
    Paint wing_paint;                       // panel space of the right wing
    Wing stabiliser, fin;                   // tail space; the fin's span runs up
    Paint stabiliser_paint, fin_paint;      // each in its own panel space
    Propeller propeller;
    Paint propeller_paint;  // propeller space, blades along +x
};

// Paint of one colour; a mesh painted.
Paint solid(int slot);
MeshData painted(MeshData mesh, const Paint& paint);
// A wheel turning about x, its tyre and hub in two swatches.
MeshData painted_wheel(Vec3 centre, float radius, float width, int tyre, int hub);
// The main wheels: legs from each top point down to the hub, the wheel in its fairing; given for
// the right side, mirrored to the left.
struct MainGear {
    Vec3 hub{0};
    std::vector<Vec3> leg_tops;
    float radius = 0.4f, width = 0.22f;
    float leg_width = 0.08f, leg_depth = 0.2f;
    int leg = 0, tyre = 0, rim = 0, pant = 0;  // swatches
};
MeshData main_gear(const MainGear& gear);
// A wheel on one leg on the middle line: the nose wheel, or the tail wheel.
MeshData centre_wheel(Vec3 leg_top, Vec3 hub, float radius, float leg_width, int leg, int tyre, int rim);
// A point of the right wing's space given in aircraft space.
Vec3 to_wing_space(const AircraftDesign& design, Vec3 aircraft_point);

// Registers every part of the design and its palette; called once per design at start-up.
bool register_aircraft(const AircraftDesign& design);

}  // namespace rf
