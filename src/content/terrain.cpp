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

namespace {

// Pieces of k_ground_piece cells a side when they fit the grid, columns along its wider way (as the
// renderer reads a mesh's grid).
void set_pieces(MeshData& mesh, const HeightfieldData& f) {
    const int across = f.columns - 1, down = f.rows - 1;
    if (across < k_ground_piece || down < k_ground_piece || across % k_ground_piece || down % k_ground_piece)
        return;
    mesh.grid_columns = std::max(across, down) / k_ground_piece;
    mesh.grid_rows = std::min(across, down) / k_ground_piece;
}

}  // namespace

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
    MeshData mesh = b.take();
    set_pieces(mesh, f);
    return mesh;
}

MeshData heightfield_far_mesh(const HeightfieldData& f) {
    MeshData mesh = heightfield_mesh(f);
    if (mesh.grid_columns == 0) return mesh;
    const auto at = [&](int c, int r) { return uint32_t(r * f.columns + c); };
    const auto orient = [&](uint32_t i, uint32_t j, uint32_t k) {
        const Vec3 a = mesh.positions[i], b = mesh.positions[j], c = mesh.positions[k];
        return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
    };
    // The full mesh's winding, seen from above, kept by every triangle made here.
    const float front = orient(mesh.indices[0], mesh.indices[1], mesh.indices[2]);
    std::vector<uint32_t> indices;
    const auto triangle = [&](uint32_t i, uint32_t j, uint32_t k) {
        const float o = orient(i, j, k);
        if (o == 0) return;
        if ((o > 0) != (front > 0)) std::swap(j, k);
        indices.insert(indices.end(), {i, j, k});
    };
    constexpr int n = k_ground_piece;
    for (int r0 = 0; r0 + n < f.rows; r0 += n)
        for (int c0 = 0; c0 + n < f.columns; c0 += n) {
            // Inside: quads of every other sample, split the way the full mesh splits its cells.
            for (int r = r0 + 2; r + 2 <= r0 + n - 2; r += 2)
                for (int c = c0 + 2; c + 2 <= c0 + n - 2; c += 2) {
                    triangle(at(c, r), at(c, r + 2), at(c + 2, r));
                    triangle(at(c + 2, r), at(c, r + 2), at(c + 2, r + 2));
                }
            // Round it: the piece's edge at every sample zipped to the inside's edge, both loops walked
            // the same way from the same corner by their share of the way round.
            const auto loop = [&](int lo_c, int lo_r, int side, int step) {
                std::vector<uint32_t> points;
                for (int i = 0; i < side; i += step) points.push_back(at(lo_c + i, lo_r));
                for (int i = 0; i < side; i += step) points.push_back(at(lo_c + side, lo_r + i));
                for (int i = side; i > 0; i -= step) points.push_back(at(lo_c + i, lo_r + side));
                for (int i = side; i > 0; i -= step) points.push_back(at(lo_c, lo_r + i));
                return points;
            };
            const std::vector<uint32_t> outer = loop(c0, r0, n, 1), inner = loop(c0 + 2, r0 + 2, n - 4, 2);
            const size_t no = outer.size(), ni = inner.size();
            size_t i = 0, j = 0;
            while (i < no || j < ni) {
                // Outer first on a tie: its corner comes before the inside's next stretch.
                if (j == ni || (i < no && (i + 1) * ni <= (j + 1) * no)) {
                    triangle(outer[i], outer[(i + 1) % no], inner[j % ni]);
                    ++i;
                } else {
                    triangle(outer[i % no], inner[j], inner[(j + 1) % ni]);
                    ++j;
                }
            }
        }
    mesh.indices = std::move(indices);
    return mesh;
}

namespace {

float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

Vec3 mix(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

// A value between samples of a grid like the heightfield's, bilinear; positions in samples, clamped to
// the grid (of 2 x 2 or more).
float bilinear(const HeightfieldData& f, const std::vector<float>& values, float c, float r) {
    c = std::clamp(c, 0.0f, float(f.columns - 1));
    r = std::clamp(r, 0.0f, float(f.rows - 1));
    const int c0 = std::min(int(c), f.columns - 2), r0 = std::min(int(r), f.rows - 2);
    const float tc = c - float(c0), tr = r - float(r0);
    const auto at = [&](int cc, int rr) { return values[size_t(rr) * size_t(f.columns) + size_t(cc)]; };
    const float a = at(c0, r0) + (at(c0 + 1, r0) - at(c0, r0)) * tc;
    const float b = at(c0, r0 + 1) + (at(c0 + 1, r0 + 1) - at(c0, r0 + 1)) * tc;
    return a + (b - a) * tr;
}

// 1 - the normal's height per sample, from central differences like the mesh's normals: interpolated,
// it has no seams along the cell edges the way the slope of the interpolated heights would.
std::vector<float> sample_slopes(const HeightfieldData& f) {
    std::vector<float> slopes(f.heights.size());
    for (int r = 0; r < f.rows; ++r)
        for (int c = 0; c < f.columns; ++c) {
            const int cl = std::max(c - 1, 0), ch = std::min(c + 1, f.columns - 1);
            const int rl = std::max(r - 1, 0), rh = std::min(r + 1, f.rows - 1);
            const float dx = (f.at(ch, r) - f.at(cl, r)) / (float(ch - cl) * f.cell_size);
            const float dz = (f.at(c, rh) - f.at(c, rl)) / (float(rh - rl) * f.cell_size);
            slopes[size_t(r) * size_t(f.columns) + size_t(c)] =
                1.0f - 1.0f / std::sqrt(1.0f + dx * dx + dz * dz);
        }
    return slopes;
}

}  // namespace

Image terrain_colours(const HeightfieldData& f, int size, uint32_t seed) {
    RF_CHECK(
        f.columns >= 2 && f.rows >= 2 && f.heights.size() == size_t(f.columns) * size_t(f.rows) && size >= 1,
        "terrain: no colours for a heightfield of ", f.columns, " x ", f.rows, " samples holding ",
        f.heights.size(), " heights");
    Image image;
    image.width = image.height = size;
    image.rgba.resize(size_t(size) * size_t(size) * 4);
    const Vec3 grass_light{0.36f, 0.6f, 0.25f}, grass_dark{0.22f, 0.46f, 0.2f}, grass_dry{0.46f, 0.6f, 0.28f};
    const Vec3 sand{0.86f, 0.78f, 0.58f}, rock{0.5f, 0.46f, 0.4f}, snow{0.95f, 0.96f, 0.98f};
    const Vec3 shallows{0.3f, 0.62f, 0.6f}, deep{0.05f, 0.25f, 0.32f};
    const std::vector<float> slopes = sample_slopes(f);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Texel centre to samples: u across the columns, v = 0 at the last row.
            const float c = (float(x) + 0.5f) / float(size) * float(f.columns - 1);
            const float r = (1.0f - (float(y) + 0.5f) / float(size)) * float(f.rows - 1);
            const float h = bilinear(f, f.heights, c, r), slope = bilinear(f, slopes, c, r);
            const float wx = c * f.cell_size, wz = r * f.cell_size;
            const float broad = value_noise(seed ^ 0xC01u, wx * 0.018f, wz * 0.018f);
            const float patches = value_noise(seed ^ 0xC02u, wx * 0.09f, wz * 0.09f);
            Vec3 col = mix(grass_light, grass_dark, smoothstep(0.35f, 0.7f, broad));
            col = mix(col, grass_dry, 0.45f * smoothstep(0.55f, 0.9f, patches));
            col = mix(col, sand, 1.0f - smoothstep(1.2f, 3.2f, h + (patches - 0.5f) * 2.0f));
            col = mix(col, rock, smoothstep(0.08f, 0.16f, slope + (patches - 0.5f) * 0.06f));
            col = mix(col, snow,
                      smoothstep(64.0f, 70.0f, h + broad * 8.0f) * (1.0f - smoothstep(0.2f, 0.3f, slope)));
            col = mix(col, shallows, smoothstep(-0.2f, -3.0f, h));
            col = mix(col, deep, smoothstep(-3.0f, -14.0f, h));
            uint8_t* p = &image.rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
            for (int i = 0; i < 3; ++i) p[i] = uint8_t(std::lround(std::clamp(col[i], 0.0f, 1.0f) * 255.0f));
            p[3] = 255;
        }
    }
    return image;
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
const AssetRegistration k_island_far_mesh{
    "island_far", [] { return heightfield_far_mesh(*Assets::instance().heightfield("island")); }};
const AssetRegistration k_water{"water", [] { return make_water(); }};
const AssetRegistration k_island_colours{
    "island", [] { return terrain_colours(*Assets::instance().heightfield("island")); }};

}  // namespace

}  // namespace rf
