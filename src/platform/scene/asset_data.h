// Plain asset data shared by the content generators, the renderer, physics and audio.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace rf {

// Triangle list. Front faces wind clockwise seen from outside (left-handed, y up, z forward).
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;
    // The grid of pieces, across its two widest axes, that a renderer cuts a big mesh into to send only
    // the pieces in view; 0 leaves the choice to the renderer. A mesh and its plainer far copy cut on
    // the same grid can be swapped piece by piece.
    int grid_columns = 0;
    int grid_rows = 0;
};

// 8-bit RGBA pixels, row 0 at the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Mono PCM, samples in -1..1.
struct ClipData {
    int sample_rate = 44100;
    std::vector<float> samples;
    bool loopable = false;
    float length_seconds() const {
        return sample_rate > 0 ? float(samples.size()) / float(sample_rate) : 0.0f;
    }
};

// Heights on a regular grid in the local x/z plane, row-major (row = z index, column = x index),
// the first sample at local (0, height, 0).
struct HeightfieldData {
    int columns = 0;
    int rows = 0;
    float cell_size = 1;
    std::vector<float> heights;
    float at(int column, int row) const { return heights[size_t(row) * size_t(columns) + size_t(column)]; }
};

}  // namespace rf
