// Grid clustering of big meshes.
#include "platform/render/mesh_clusters.h"

#include <algorithm>
#include <cmath>

namespace rf {
namespace {

// The mesh's two widest axes (a for columns, b for rows) and its box.
struct Spread {
    Vec3 lo{0}, hi{0};
    int a = 0, b = 1;
    float wide = 1, deep = 1;
};

// Needs at least one position, since the box starts from the first. The two swaps leave the
// narrowest axis in `thin`: extents (10, 1, 200) first make a = 2 and thin = 0, then b = 0 and
// thin = 1.
Spread spread_of(const std::vector<Vec3>& positions) {
    Spread s;
    s.lo = s.hi = positions[0];
    for (const Vec3& p : positions) {
        s.lo = glm::min(s.lo, p);
        s.hi = glm::max(s.hi, p);
    }
    const Vec3 extent = s.hi - s.lo;
    int thin = 2;
    if (extent[thin] > extent[s.a]) std::swap(thin, s.a);
    if (extent[thin] > extent[s.b]) std::swap(thin, s.b);
    // The floor keeps the divisions by these extents finite for a mesh with no width along an
    // axis.
    s.wide = std::max(extent[s.a], 1e-6f);
    s.deep = std::max(extent[s.b], 1e-6f);
    return s;
}

ClusteredMesh cut(const std::vector<Vec3>& positions, const std::vector<uint32_t>& indices, const Spread& s,
                  int columns, int rows) {
    ClusteredMesh out;
    const size_t triangles = indices.size() / 3;
    const Vec3 lo = s.lo;
    const int a = s.a, b = s.b;
    const float wide = s.wide, deep = s.deep;

    // Counting sort of the triangles by cell.
    std::vector<uint32_t> cell_of(triangles);
    std::vector<uint32_t> starts(size_t(columns * rows) + 1, 0);
    for (size_t t = 0; t < triangles; ++t) {
        const Vec3 centre =
            (positions[indices[t * 3]] + positions[indices[t * 3 + 1]] + positions[indices[t * 3 + 2]]) /
            3.0f;
        // A centre on the far edge would fall one past the end: with 8 columns it computes 8 and
        // is clamped to 7.
        const int c = std::clamp(int((centre[a] - lo[a]) / wide * float(columns)), 0, columns - 1);
        const int r = std::clamp(int((centre[b] - lo[b]) / deep * float(rows)), 0, rows - 1);
        cell_of[t] = uint32_t(r * columns + c);
        // Counted one slot late, so that the running sum below turns counts into start offsets:
        // counts 2, 0, 3 become 0, 2, 2, 5, and equal neighbours mark an empty cell.
        ++starts[cell_of[t] + 1];
    }
    for (size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
    std::vector<uint32_t> order(triangles);
    // A separate copy serves as write cursors, because `starts` is needed unchanged when the cells
    // are walked below. Triangles keep their source order within a cell.
    std::vector<uint32_t> fill(starts.begin(), starts.end() - 1);
    for (size_t t = 0; t < triangles; ++t) order[fill[cell_of[t]]++] = uint32_t(t);

    out.indices.reserve(indices.size());
    // The new index of a source vertex within the current cell, valid while its stamp is the cell's.
    std::vector<uint32_t> remap(positions.size()), stamp(positions.size(), UINT32_MAX);
    for (uint32_t cell = 0; cell + 1 < starts.size(); ++cell) {
        if (starts[cell] == starts[cell + 1]) continue;
        MeshCluster cluster;
        cluster.first_index = uint32_t(out.indices.size());
        cluster.first_vertex = uint32_t(out.vertex_order.size());
        for (uint32_t i = starts[cell]; i < starts[cell + 1]; ++i)
            for (int corner = 0; corner < 3; ++corner) {
                const uint32_t v = indices[size_t(order[i]) * 3 + size_t(corner)];
                // Stamping with the cell number makes old `remap` entries stale without clearing
                // the array for each cell. UINT32_MAX matches no cell, so a vertex's first use
                // always copies it; a vertex shared by two cells is copied once into each.
                if (stamp[v] != cell) {
                    stamp[v] = cell;
                    remap[v] = uint32_t(out.vertex_order.size());
                    out.vertex_order.push_back(v);
                }
                out.indices.push_back(remap[v]);
            }
        cluster.index_count = uint32_t(out.indices.size()) - cluster.first_index;
        cluster.last_vertex = uint32_t(out.vertex_order.size()) - 1;
        // The new vertices are looked up through `vertex_order`, so the bounds cover just this
        // cell's copies.
        const PointBounds box = bounds_of(cluster.last_vertex + 1 - cluster.first_vertex, [&](size_t i) {
            return positions[out.vertex_order[cluster.first_vertex + i]];
        });
        cluster.low = box.low;
        cluster.high = box.high;
        cluster.centre = box.centre;
        cluster.radius = box.radius;
        cluster.cell = cell;
        out.clusters.push_back(cluster);
    }
    return out;
}

}  // namespace

// An empty result means the mesh is too small to cut. Otherwise the cell count is split to keep
// cells roughly square: 32768 triangles at 256 each want 128 cells, and a box twice as wide as
// deep gets sqrt(128 * 2) = 16 columns and 8 rows. The cap of 64 a side means very large meshes
// get fuller cells instead of more.
ClusteredMesh cluster_mesh(const std::vector<Vec3>& positions, const std::vector<uint32_t>& indices,
                           size_t per_cluster) {
    const size_t triangles = indices.size() / 3;
    if (triangles < k_cluster_min_triangles || positions.empty()) return {};
    const Spread s = spread_of(positions);
    const float cells = float(triangles) / float(std::max<size_t>(per_cluster, 1));
    const int columns = std::clamp(int(std::lround(std::sqrt(cells * s.wide / s.deep))), 1, 64);
    const int rows = std::clamp(int(std::lround(cells / float(columns))), 1, 64);
    return cut(positions, indices, s, columns, rows);
}

ClusteredMesh cluster_mesh(const MeshData& mesh) {
    const int columns = std::clamp(mesh.grid_columns, 0, 64), rows = std::clamp(mesh.grid_rows, 0, 64);
    // A zero on either side also lands here, so a grid of 0 by 5 is chosen automatically and the
    // minimum triangle count applies again.
    if (columns * rows <= 1 || mesh.positions.empty()) return cluster_mesh(mesh.positions, mesh.indices);
    return cut(mesh.positions, mesh.indices, spread_of(mesh.positions), columns, rows);
}

}  // namespace rf
