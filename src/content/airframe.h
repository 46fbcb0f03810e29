// Shapes aircraft are built from: lofted bodies, wing panels with room for a control surface,
// struts and wheels. Front faces wind clockwise seen from outside, like every mesh here.
#pragma once
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/asset_data.h"

namespace rf {

// One cross-section of a lofted body, at `z`: a superellipse of half-width `w` and half-height
// `h` around (0, y). `round` 2 is an ellipse; larger values give boxier sides.
struct Station {
    float z, y, w, h, round = 2.0f;
};

// A body through `stations`, tail first (z increasing), its rings sampled at `segments` even
// angles and at the `elevations` given (degrees, on both sides: the edges of painted bands). An
// end with a size gets a flat cap; one of zero size closes to a point.
MeshData loft(const std::vector<Station>& stations, int segments = 16,
              const std::vector<float>& elevations = {});

// An ellipsoid lofted along z, closing to points at both ends.
MeshData ellipsoid(Vec3 centre, Vec3 radii, int rings = 8, int segments = 12);

// The cross-section at `z`, between the two stations around it.
Station station_at(const std::vector<Station>& stations, float z);
// How far round the body a point lies, in degrees: 0 halfway up either side, 90 on top, -90
// underneath; the angle the loft's rings are sampled at.
float elevation(const Station& station, Vec3 p);

// A wing section in panel space: the span runs along +x, the chord from the leading edge at
// `z_le` back towards -z, `thickness` is a fraction of the chord (a symmetric four-digit
// profile, closed at the trailing edge), centred on height `y`.
struct Section {
    float x, z_le, chord, thickness, y = 0;
};

// Which part of the chord a panel keeps: all of it, the part ahead of a hinge line (leaving a gap
// for the surface behind it) or the part behind it (the control surface itself).
enum class Chord { whole, ahead, behind };

// A panel through `sections` (x increasing); the hinge line is z = `hinge` in panel space. Ends
// with a chord get flat caps; a section of zero chord closes the panel to a point.
MeshData wing_panel(const std::vector<Section>& sections, Chord keep = Chord::whole, float hinge = 0);

// `tip` followed by sections rounding it off over `length` along +x, ending in a point.
std::vector<Section> rounded_tip(Section tip, float length, int steps = 3);

// A bar of `width` by `depth` from a to b, its depth kept along z where it can be (streamlined).
MeshData strut(Vec3 a, Vec3 b, float width, float depth);

// A tyre on a hub turning about x.
MeshData wheel(Vec3 centre, float radius, float width);

// Gap between a control surface and the panel ahead of it.
inline constexpr float k_hinge_gap = 0.05f;

}  // namespace rf
