// Terrain from a seed: rolling hills with a coast that drops under sea level (y = 0) on the -z side,
// the render mesh made from the very same heightfield, and a flat water plane.
#pragma once
#include <cstdint>

#include "platform/scene/asset_data.h"

namespace rf {

struct TerrainSettings {
    uint32_t seed = 1;
    int columns = 129;
    int rows = 129;
    float cell_size = 8.0f;
    float hill_height = 70.0f;  // tallest hills above sea level, roughly
    float sea_depth = 20.0f;    // sea floor below sea level along the first row
    float coast_width = 0.3f;   // fraction of the rows over which the land rises out of the sea
};

// Throws std::invalid_argument naming the settings field that is out of range.
HeightfieldData make_terrain(const TerrainSettings& settings);

// One vertex per sample at (column × cell, height, row × cell), in sample order; each cell split along
// the diagonal from (column + 1, row) to (column, row + 1), the physics heightfield's default split.
// Throws std::invalid_argument when the heights do not fill the grid.
// Cut for drawing into pieces of k_ground_piece x k_ground_piece cells where the grid divides evenly.
MeshData heightfield_mesh(const HeightfieldData& field);

// The cells on a side of a piece of the ground as it is drawn.
inline constexpr int k_ground_piece = 8;

// The same ground for the distance, on the same pieces: inside each piece every other sample, round
// its edge every sample, so that it meets the full mesh and itself without cracks. A grid the pieces
// do not divide evenly gives the full mesh.
MeshData heightfield_far_mesh(const HeightfieldData& field);

// The ground's colours over the whole heightfield, `size` texels square, laid out like the mesh's uvs:
// sand at the shore, two or three greens varied by noise, rock on steep slopes, snow on the peaks, and a
// sea floor that turns turquoise, then deep teal, with depth. sRGB.
Image terrain_colours(const HeightfieldData& field, int size = 256, uint32_t seed = 1);

// Square of side `size` at y = 0 facing up, centred on the origin, `cells` × `cells` quads.
MeshData make_water(float size = 16384.0f, int cells = 128);

}  // namespace rf
