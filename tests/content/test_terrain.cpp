// Seeded terrain: determinism, the coast, and a render mesh that matches the heightfield exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "content/terrain.h"
#include "platform/scene/assets.h"

namespace rf {
namespace {

// Checks seeded terrain as a grid of heights, and the meshes and colours derived from that grid.
// Several tests take a 33 x 25 grid from small, pass it through make_terrain, and compare the
// result with heightfield_mesh and heightfield_far_mesh. Two tests read the "island" entries from
// the shared Assets registry instead, and the slope and colour tests fill in their heights by hand
// so that the answers can be worked out on paper. Heights and vertices share one order, row by
// row, and the index arithmetic here depends on it.
TerrainSettings small(uint32_t seed) {
    TerrainSettings s;
    s.seed = seed;
    s.columns = 33;
    s.rows = 25;
    return s;
}

TEST(Terrain, SameSeedSameTerrainOtherSeedOther) {
    const HeightfieldData a = make_terrain(small(3));
    // Exact equality with no tolerance: a second call must not be affected by anything the first
    // one left behind.
    EXPECT_EQ(a.heights, make_terrain(small(3)).heights);
    const HeightfieldData b = make_terrain(small(4));
    ASSERT_EQ(a.heights.size(), b.heights.size());
    size_t differing = 0;
    // Each comparison adds 0 or 1, so this counts samples more than half a unit apart. Of the 825
    // samples in a 33 x 25 grid, at least 413 must differ.
    for (size_t i = 0; i < a.heights.size(); ++i) differing += std::abs(a.heights[i] - b.heights[i]) > 0.5f;
    // The sea floor is flat in both; the land must differ nearly everywhere.
    EXPECT_GT(differing, a.heights.size() / 2);
}

TEST(Terrain, HasTheDeclaredGridAndACoastUnderSeaLevel) {
    const TerrainSettings settings;
    const HeightfieldData& field = *Assets::instance().heightfield("island");
    ASSERT_EQ(field.columns, settings.columns);
    ASSERT_EQ(field.rows, settings.rows);
    ASSERT_EQ(field.heights.size(), size_t(field.columns * field.rows));
    EXPECT_EQ(field.cell_size, settings.cell_size);
    // Starts far below the terrain so that the first inland sample replaces it.
    float highest = -1e9f;
    // Row 0 is the sea edge and must lie deeper than half of sea_depth; the rows from the middle
    // to the last must be above 0, which is sea level. The rows between are left unchecked, so the
    // shoreline may wander there.
    for (int c = 0; c < field.columns; ++c) {
        EXPECT_LT(field.at(c, 0), -settings.sea_depth * 0.5f) << "column " << c;
        for (int r = field.rows / 2; r < field.rows; ++r) {
            EXPECT_GT(field.at(c, r), 0.0f) << c << ", " << r;
            highest = std::max(highest, field.at(c, r));
        }
    }
    EXPECT_GT(highest, settings.hill_height * 0.4f) << "hills";
}

TEST(Terrain, MeshVerticesAreTheHeightfieldSamples) {
    const HeightfieldData field = make_terrain(small(9));
    const MeshData mesh = heightfield_mesh(field);
    ASSERT_EQ(mesh.positions.size(), field.heights.size());
    for (int r = 0; r < field.rows; ++r) {
        for (int c = 0; c < field.columns; ++c) {
            const Vec3 p = mesh.positions[size_t(r * field.columns + c)];
            // Columns run along x and rows along z, with the first sample at the origin.
            EXPECT_EQ(p, Vec3(float(c) * field.cell_size, field.at(c, r), float(r) * field.cell_size))
                << c << ", " << r;
        }
    }
    // Each cell: two triangles split along (c + 1, r) - (c, r + 1), facing up.
    ASSERT_EQ(mesh.indices.size(), size_t((field.columns - 1) * (field.rows - 1) * 6));
    const auto index = [&](int c, int r) { return uint32_t(r * field.columns + c); };
    const std::vector<uint32_t> first_cell(mesh.indices.begin(), mesh.indices.begin() + 6);
    // With 33 columns these are vertices 0, 33, 1 and then 1, 33, 34: both triangles share the
    // diagonal 1 - 33.
    EXPECT_EQ(first_cell, (std::vector<uint32_t>{index(0, 0), index(0, 1), index(1, 0), index(1, 0),
                                                 index(0, 1), index(1, 1)}));
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                   c = mesh.positions[mesh.indices[i + 2]];
        // The y of the cross product depends on the winding in the ground plan and not on the
        // heights. For the first triangle it is cell_size squared; swapping two indices would make
        // it negative, and a triangle with no ground area would give 0.
        ASSERT_GT(glm::cross(b - a, c - a).y, 0.0f) << "triangle " << i / 3;
    }
}

// The far mesh, piece by piece: the same ground once over (its triangles face up and add up to the
// piece's area), and the same edge as the full mesh's piece, so that any mix of the two has no cracks.
TEST(Terrain, TheFarMeshCoversEachPieceOnceAndMeetsTheFullMeshEdgeForEdge) {
    const HeightfieldData field = make_terrain(small(5));  // 32 x 24 cells: 4 x 3 pieces
    const MeshData full = heightfield_mesh(field), far = heightfield_far_mesh(field);
    EXPECT_EQ(full.grid_columns, 4);
    EXPECT_EQ(full.grid_rows, 3);
    EXPECT_EQ(far.grid_columns, full.grid_columns);
    EXPECT_EQ(far.grid_rows, full.grid_rows);
    // Both meshes must number their vertices alike, because the edges below are compared by vertex
    // index.
    ASSERT_EQ(far.positions, full.positions);
    EXPECT_EQ(far.indices.size() * 8, full.indices.size() * 3) << "48 triangles a piece for 128";

    const float piece = float(k_ground_piece) * field.cell_size;
    using Edge = std::pair<uint32_t, uint32_t>;
    struct Piece {
        double area = 0;
        std::map<Edge, int> edges;
    };
    // Sorts triangles into pieces by their centroid, which lies inside the triangle and so never
    // exactly on a border between pieces. Coordinates start at 0, so the cast to int rounds down.
    // For each piece it gathers the ground area and how many triangles use each edge.
    const auto pieces = [&](const MeshData& mesh) {
        std::map<std::pair<int, int>, Piece> out;
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            const uint32_t* t = &mesh.indices[i];
            const Vec3 a = mesh.positions[t[0]], b = mesh.positions[t[1]], c = mesh.positions[t[2]];
            const Vec3 centre = (a + b + c) / 3.0f;
            Piece& p = out[{int(centre.x / piece), int(centre.z / piece)}];
            const float up = glm::cross(b - a, c - a).y;
            EXPECT_GT(up, 0.0f) << "triangle " << i / 3 << " faces up";
            // The y of the cross product is twice the triangle's area seen from above, so hills do
            // not add to the sum.
            p.area += 0.5 * double(up);
            // Neighbouring triangles run along their shared edge in opposite directions; minmax
            // puts the smaller index first so that both count under one key.
            for (int k = 0; k < 3; ++k) ++p.edges[std::minmax(t[k], t[(k + 1) % 3])];
        }
        return out;
    };
    // An edge inside a piece belongs to two triangles and one on its rim to a single triangle. If
    // the far mesh skipped a rim vertex, one long edge would replace two short ones and the sets
    // would differ.
    const auto outline = [](const Piece& p) {
        std::set<Edge> once;
        for (const auto& [edge, uses] : p.edges)
            if (uses == 1) once.insert(edge);
        return once;
    };
    const auto full_pieces = pieces(full), far_pieces = pieces(far);
    ASSERT_EQ(far_pieces.size(), 12u);
    for (const auto& [at, p] : far_pieces) {
        EXPECT_NEAR(p.area, double(piece) * double(piece), 1e-3) << at.first << ", " << at.second;
        EXPECT_EQ(outline(p), outline(full_pieces.at(at))) << at.first << ", " << at.second;
    }
}

TEST(Terrain, AGridThePiecesDoNotFitIsDrawnWholeAndFarAsNear) {
    TerrainSettings s = small(5);
    // 30 columns make 29 cells, which do not divide into pieces of 8. The mesh then reports a grid
    // of 0, and the far mesh has the same triangles as the full one.
    s.columns = 30;
    const HeightfieldData field = make_terrain(s);
    const MeshData full = heightfield_mesh(field), far = heightfield_far_mesh(field);
    EXPECT_EQ(full.grid_columns, 0);
    EXPECT_EQ(far.indices, full.indices);
}

TEST(Terrain, TheRegisteredMeshIsBuiltFromTheRegisteredHeightfield) {
    Assets& assets = Assets::instance();
    const HeightfieldData& field = *assets.heightfield("island");
    const MeshData& mesh = *assets.mesh("island");
    ASSERT_EQ(mesh.positions.size(), field.heights.size());
    for (size_t i = 0; i < field.heights.size(); ++i) ASSERT_EQ(mesh.positions[i].y, field.heights[i]) << i;
}

TEST(Terrain, NormalsTiltAwayFromTheSlope) {
    // A ramp rising along +x: normals lean towards -x and stay level along z.
    HeightfieldData ramp;
    ramp.columns = 3;
    ramp.rows = 2;
    ramp.cell_size = 2;
    // Rises 2 for every 2 units of x, a slope of 1, so the normal is (-1, 1, 0) scaled to unit
    // length. Columns 0 and 2 have a neighbour on one side only and must still come out with the
    // full slope.
    ramp.heights = {0, 2, 4, 0, 2, 4};
    for (Vec3 n : heightfield_mesh(ramp).normals) {
        EXPECT_NEAR(n.x, -std::sqrt(0.5f), 1e-5f);
        EXPECT_NEAR(n.y, std::sqrt(0.5f), 1e-5f);
        EXPECT_NEAR(n.z, 0.0f, 1e-6f);
    }
}

// Spoils one field of otherwise usable settings, so that the check that fires must be about that
// field.
TerrainSettings with(void (*change)(TerrainSettings&)) {
    TerrainSettings s = small(1);
    change(s);
    return s;
}

TEST(Terrain, BadSettingsAreAFailedCheckNamingTheField) {
    const std::pair<TerrainSettings, const char*> cases[] = {
        {with([](TerrainSettings& s) { s.columns = 1; }), "columns"},
        {with([](TerrainSettings& s) { s.rows = 0; }), "rows"},
        {with([](TerrainSettings& s) { s.cell_size = 0; }), "cell_size"},
        {with([](TerrainSettings& s) { s.coast_width = -1; }), "coast_width"},
    };
    // A death test runs its statement in a child process, so one case ending the program does not
    // stop the next.
    for (const auto& [settings, field] : cases)
        EXPECT_DEATH(make_terrain(settings), std::string("terrain.cpp:[0-9]+: .*settings field ") + field);
    HeightfieldData short_of_heights;
    short_of_heights.columns = 4;
    short_of_heights.rows = 4;
    // One short of the 16 heights that 4 x 4 samples need.
    short_of_heights.heights.resize(15);
    EXPECT_DEATH(heightfield_mesh(short_of_heights), "4 x 4 samples holds 15 heights");
    EXPECT_DEATH(terrain_colours(short_of_heights), "no colours for a heightfield of 4 x 4");
}

// A hand-made field: gentle columns from deep sea through the shore up to a peak; the last row a cliff.
TEST(Terrain, ColoursFollowHeightAndSlope) {
    HeightfieldData f;
    f.columns = 6;
    f.rows = 6;
    // Wide cells keep the plain columns gentle: the steepest step, from 40 to 90, is a slope of
    // 0.125. The last row jumps by 2000 between columns, a slope of 5.
    f.cell_size = 400;
    const float by_column[6] = {-20, -1.5f, 0.3f, 15, 40, 90};
    for (int r = 0; r < f.rows; ++r)
        for (int c = 0; c < f.columns; ++c)
            f.heights.push_back(r == 5 ? 2000.0f * float(c % 2) : by_column[c]);
    const int size = 60;
    const Image image = terrain_colours(f, size);
    // Texel x covers column (x + 0.5) / size * 5; texel row 30 lies between rows 2 and 3, row 0 at the cliff.
    auto at = [&](float column, int y = 30) {
        // Column 2 gives texel 24, whose middle is at column 2.04. Column 5 would give 60, one
        // past the end, so it is clamped to 59.
        const int x = std::clamp(int(column / 5 * float(size)), 0, size - 1);
        const uint8_t* p = &image.rgba[(size_t(y) * size + size_t(x)) * 4];
        return Vec3(p[0], p[1], p[2]);
    };
    const Vec3 deep = at(0), shallows = at(1), shore = at(2), grass = at(3), peak = at(5),
               cliff = at(2.5f, 0);
    EXPECT_GT(deep.z, deep.x + 30) << "deep water is teal";
    EXPECT_LT(deep.x + deep.y + deep.z, shallows.x + shallows.y + shallows.z) << "the shallows are lighter";
    EXPECT_GT(shore.x, 180) << "sand at the shore";
    EXPECT_GT(grass.y, grass.x + 40) << "grass inland";
    EXPECT_GT(std::min({peak.x, peak.y, peak.z}), 230) << "snow on the peak";
    // Grass has green more than 40 above red in the check before, so a gap under 20 cannot be
    // grass.
    EXPECT_LT(std::abs(cliff.x - cliff.y), 20) << "rock on the cliff, not grass";
}

}  // namespace
}  // namespace rf
