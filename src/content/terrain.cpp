// Seeded terrain (value-noise hills and a coast), its mesh, the water plane, and their registrations.
#include "content/terrain.h"

#include <algorithm>
#include <cmath>

#include "content/mesh_builder.h"
#include "platform/core/check.h"
#include "platform/scene/assets.h"

namespace rf {

namespace {

// Integer hash to 0..1: the same on every compiler and library, unlike std's distributions.
float lattice(uint32_t seed, int x, int z) {
    uint32_t h = seed * 0x9E3779B1u ^ uint32_t(x) * 0x85EBCA77u ^ uint32_t(z) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return float(h & 0xFFFFFFu) / float(0xFFFFFF);
}

float smooth(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float value_noise(uint32_t seed, float x, float z) {
    const float fx = std::floor(x), fz = std::floor(z);
    const int ix = int(fx), iz = int(fz);
    const float tx = smooth(x - fx), tz = smooth(z - fz);
    const float a = lattice(seed, ix, iz), b = lattice(seed, ix + 1, iz);
    const float c = lattice(seed, ix, iz + 1), d = lattice(seed, ix + 1, iz + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * tz;
}

// Five octaves, 0..1.
float hills(uint32_t seed, float x, float z) {
    float sum = 0, amplitude = 1, total = 0;
    for (int octave = 0; octave < 5; ++octave) {
        sum += amplitude * value_noise(seed + uint32_t(octave) * 101u, x, z);
        total += amplitude;
        amplitude *= 0.5f;
        x *= 2.0f;
        z *= 2.0f;
    }
    return sum / total;
}

}  // namespace

HeightfieldData make_terrain(const TerrainSettings& s) {
    // The settings are written in code: a value out of range is a bug of its caller.
    RF_CHECK(s.columns >= 2 && s.columns <= 4097, "terrain: settings field columns = ", s.columns);
    RF_CHECK(s.rows >= 2 && s.rows <= 4097, "terrain: settings field rows = ", s.rows);
    RF_CHECK(s.cell_size > 0, "terrain: settings field cell_size = ", s.cell_size);
    RF_CHECK(s.coast_width > 0, "terrain: settings field coast_width = ", s.coast_width);
    HeightfieldData field;
    field.columns = s.columns;
    field.rows = s.rows;
    field.cell_size = s.cell_size;
    field.heights.resize(size_t(s.columns) * size_t(s.rows));
    constexpr float k_wavelength = 256.0f;  // world units between the biggest hills
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < s.columns; ++c) {
            const float x = float(c) * s.cell_size / k_wavelength, z = float(r) * s.cell_size / k_wavelength;
            const float hill = hills(s.seed, x, z);
            const float land = 2.0f + s.hill_height * hill * hill * 1.6f;
            // The coastline wanders with a second, slower noise.
            const float along = float(r) / float(std::max(s.rows - 1, 1));
            const float wobble = 0.15f * (value_noise(s.seed ^ 0x5EAu, x * 0.5f, 0.0f) - 0.5f);
            // The first tenth of the rows stays open sea whatever the wobble.
            const float t = std::clamp((along - 0.1f + wobble) / s.coast_width, 0.0f, 1.0f);
            const float coast = t * t * (3.0f - 2.0f * t);
            field.heights[size_t(r) * size_t(s.columns) + size_t(c)] =
                -s.sea_depth + (land + s.sea_depth) * coast;
        }
    }
    return field;
}

MeshData heightfield_mesh(const HeightfieldData& f) {
    RF_CHECK(f.columns >= 1 && f.rows >= 1 && f.heights.size() == size_t(f.columns) * size_t(f.rows),
             "terrain: a heightfield of ", f.columns, " x ", f.rows, " samples holds ", f.heights.size(),
             " heights");
    MeshBuilder b;
    const auto height = [&](int c, int r) {
        return f.at(std::clamp(c, 0, f.columns - 1), std::clamp(r, 0, f.rows - 1));
    };
    for (int r = 0; r < f.rows; ++r) {
        for (int c = 0; c < f.columns; ++c) {
            // Central differences (one-sided at the border, where the clamped neighbour repeats).
            const float dx = float(std::min(c + 1, f.columns - 1) - std::max(c - 1, 0)) * f.cell_size;
            const float dz = float(std::min(r + 1, f.rows - 1) - std::max(r - 1, 0)) * f.cell_size;
            const float slope_x = dx > 0 ? (height(c + 1, r) - height(c - 1, r)) / dx : 0.0f;
            const float slope_z = dz > 0 ? (height(c, r + 1) - height(c, r - 1)) / dz : 0.0f;
            b.vertex({float(c) * f.cell_size, f.at(c, r), float(r) * f.cell_size}, {-slope_x, 1.0f, -slope_z},
                     {float(c) / float(std::max(f.columns - 1, 1)),
                      1.0f - float(r) / float(std::max(f.rows - 1, 1))});
        }
    }
    const auto at = [&](int c, int r) { return uint32_t(r * f.columns + c); };
    for (int r = 0; r + 1 < f.rows; ++r) {
        for (int c = 0; c + 1 < f.columns; ++c) {
            b.triangle(at(c, r), at(c, r + 1), at(c + 1, r));
            b.triangle(at(c + 1, r), at(c, r + 1), at(c + 1, r + 1));
        }
    }
    return b.take();
}

MeshData make_water(float size, int cells) {
    HeightfieldData flat;
    flat.columns = flat.rows = cells + 1;
    flat.cell_size = size / float(cells);
    flat.heights.assign(size_t(flat.columns) * size_t(flat.rows), 0.0f);
    MeshBuilder b;
    b.append(heightfield_mesh(flat), MeshBuilder::place({-size * 0.5f, 0, -size * 0.5f}));
    return b.take();
}

namespace {

const AssetRegistration k_island{"island", [] { return make_terrain({}); }};
const AssetRegistration k_island_mesh{
    "island", [] { return heightfield_mesh(*Assets::instance().heightfield("island")); }};
const AssetRegistration k_water{"water", [] { return make_water(); }};

}  // namespace

}  // namespace rf
