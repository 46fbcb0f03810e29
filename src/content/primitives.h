// Basic solids and surfaces, unit sized and centred on the origin, front faces outward.
#pragma once
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/asset_data.h"

namespace rf {

// Cube of side 1.
MeshData make_box();
// Sphere of radius 0.5.
MeshData make_sphere(int segments = 32, int rings = 16);
// Cylinder of radius 0.5 along y, from y = -0.5 to 0.5, capped.
MeshData make_cylinder(int segments = 32);
// Cone with a base of radius 0.5 at y = -0.5 and its apex at y = 0.5.
MeshData make_cone(int segments = 32);
// Ring around the z axis (fly through it along z): centre-line radius 1, tube radius `tube`.
MeshData make_torus(int segments = 48, int sides = 16, float tube = 0.12f);
// Quad of side 1 in the x/z plane facing +y.
MeshData make_plane();
// Closed body of revolution about z: `profile` holds (radius, z) pairs from the back end to the
// front end, both ends of radius 0.
MeshData make_lathe(const std::vector<Vec2>& profile, int segments = 24);

}  // namespace rf
