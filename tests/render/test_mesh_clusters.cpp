// Big meshes cut into clusters: every triangle kept exactly once, each cluster's indices within its
// own run of vertices and inside its bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "content/terrain.h"
#include "platform/render/mesh_clusters.h"

namespace rf {
namespace {

using Triangle = std::array<float, 9>;

// Collects triangles by the coordinates of their corners, so two meshes compare equal even when
// their triangles come in another order or their vertices are renumbered. Corners stay in index
// order, so a flipped or rotated triangle counts as different, and the multiset makes a duplicate
// or a loss show. Floats are compared exactly, which works because both sides read the same
// position array.
std::multiset<Triangle> triangles(const std::vector<Vec3>& positions, const std::vector<uint32_t>& indices,
                                  const std::vector<uint32_t>* order = nullptr) {
    std::multiset<Triangle> out;
    // Adding 2 to i, rather than subtracting from the size, keeps an empty list from wrapping
    // around; a trailing partial triple is skipped.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Triangle t;
        for (int corner = 0; corner < 3; ++corner) {
            uint32_t v = indices[i + size_t(corner)];
            // Clustered indices number the reordered vertices; the order table leads back to the
            // source position.
            if (order) v = (*order)[v];
            for (int axis = 0; axis < 3; ++axis) t[size_t(corner * 3 + axis)] = positions[v][axis];
        }
        out.insert(t);
    }
    return out;
}

TEST(MeshClusters, AGroundGridIsCutIntoClustersThatKeepEveryTriangleOnce) {
    const MeshData grid = make_water(2048.0f, 128);  // 32768 triangles
    const ClusteredMesh c = cluster_mesh(grid.positions, grid.indices);
    // More than 64 clusters for 32768 triangles means fewer than 512 in each on average.
    ASSERT_GT(c.clusters.size(), 64u);
    EXPECT_EQ(c.indices.size(), grid.indices.size());
    EXPECT_EQ(triangles(grid.positions, c.indices, &c.vertex_order), triangles(grid.positions, grid.indices));

    uint32_t next_index = 0, next_vertex = 0;
    for (const MeshCluster& cluster : c.clusters) {
        EXPECT_EQ(cluster.first_index, next_index) << "clusters follow one another";
        EXPECT_EQ(cluster.first_vertex, next_vertex);
        next_index += cluster.index_count;
        // last_vertex is inclusive, so the next run starts one past it.
        next_vertex = cluster.last_vertex + 1;
        for (uint32_t i = cluster.first_index; i < cluster.first_index + cluster.index_count; ++i) {
            const uint32_t v = c.indices[i];
            ASSERT_GE(v, cluster.first_vertex);
            ASSERT_LE(v, cluster.last_vertex);
            const Vec3 p = grid.positions[c.vertex_order[v]];
            EXPECT_LE(glm::length(p - cluster.centre), cluster.radius * 1.0001f);
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, cluster.low)) &&
                        glm::all(glm::lessThanEqual(p, cluster.high)));
        }
        // A cell of the grid, not a strip across it.
        EXPECT_LT(cluster.radius, 2048.0f / 6);
    }
    // The loop only proves the runs are contiguous; this total proves that they reach the end of
    // the index list.
    EXPECT_EQ(next_index, c.indices.size());
}

// The ground names its grid of pieces: it and its far copy are cut on it, cell for cell, each cluster
// within its cell.
TEST(MeshClusters, AMeshNamingItsGridIsCutOnItAsIsItsFarCopy) {
    TerrainSettings s;
    // 65 x 33 points span 64 x 32 cells.
    s.columns = 65;
    s.rows = 33;  // 8 x 4 pieces of 8 cells
    const HeightfieldData field = make_terrain(s);
    const MeshData full = heightfield_mesh(field), far = heightfield_far_mesh(field);
    const ClusteredMesh a = cluster_mesh(full), b = cluster_mesh(far);
    ASSERT_EQ(a.clusters.size(), 32u);
    ASSERT_EQ(b.clusters.size(), 32u);
    const float piece = 8 * s.cell_size;
    for (size_t i = 0; i < a.clusters.size(); ++i) {
        EXPECT_EQ(a.clusters[i].cell, b.clusters[i].cell);
        // Cells are numbered row by row, 8 to a row: cell 13 is column 5, row 1, so its x runs
        // from 5 to 6 pieces and its z from 1 to 2.
        const int column = int(a.clusters[i].cell % 8), row = int(a.clusters[i].cell / 8);
        for (const MeshCluster* c : {&a.clusters[i], &b.clusters[i]}) {
            EXPECT_NEAR(c->low.x, float(column) * piece, 1e-3f);
            EXPECT_NEAR(c->high.x, float(column + 1) * piece, 1e-3f);
            EXPECT_NEAR(c->low.z, float(row) * piece, 1e-3f);
            EXPECT_NEAR(c->high.z, float(row + 1) * piece, 1e-3f);
        }
    }
    EXPECT_EQ(triangles(full.positions, a.indices, &a.vertex_order), triangles(full.positions, full.indices));
}

TEST(MeshClusters, SmallMeshesStayWhole) {
    const MeshData grid = make_water(100.0f, 32);  // 2048 triangles
    // An empty cluster list is the result for a mesh left uncut.
    EXPECT_TRUE(cluster_mesh(grid.positions, grid.indices).clusters.empty());
}

}  // namespace
}  // namespace rf
