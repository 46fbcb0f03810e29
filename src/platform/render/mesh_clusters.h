// Big meshes (the ground, the sea) cut into pieces on a grid, each with its own bounds, so that a draw
// sends only the pieces in view: a software renderer shades every vertex it is sent on one thread.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/asset_data.h"

namespace rf {

struct MeshCluster {
    Vec3 centre{0};  // bounding sphere, in the mesh's own space
    float radius = 0;
    Vec3 low{0}, high{0};  // bounding box, in the mesh's own space
    uint32_t first_index = 0, index_count = 0;
    uint32_t first_vertex = 0, last_vertex = 0;  // the vertices its indices name, inclusive
    uint32_t cell = 0;                           // row * columns + column on the grid
};

struct ClusteredMesh {
    std::vector<uint32_t> vertex_order;  // the source vertex of each new vertex
    std::vector<uint32_t> indices;       // into the new vertices
    std::vector<MeshCluster> clusters;   // in the order of the indices; none for a small mesh
};

// A box and a sphere around points: the box's centre, and the farthest point from it.
struct PointBounds {
    Vec3 low{0}, high{0}, centre{0};
    float radius = 0;
};
// Of the `count` points `at(0)` to `at(count - 1)`; all zero for none.
template <class At>
PointBounds bounds_of(size_t count, At at) {
    PointBounds b;
    if (count == 0) return b;
    b.low = b.high = at(0);
    for (size_t i = 1; i < count; ++i) {
        b.low = glm::min(b.low, at(i));
        b.high = glm::max(b.high, at(i));
    }
    b.centre = (b.low + b.high) * 0.5f;
    for (size_t i = 0; i < count; ++i) b.radius = std::max(b.radius, glm::length(at(i) - b.centre));
    return b;
}

// Meshes of fewer triangles than this stay whole.
inline constexpr size_t k_cluster_min_triangles = 8192;

// Sorts the triangles into cells of a grid over the mesh's two widest axes, by their centres, about
// `per_cluster` to a cell, rows of cells one after the other. Each cell's vertices are its own copies,
// so that a cell's indices name one short run of vertices. Empty cells are left out.
ClusteredMesh cluster_mesh(const std::vector<Vec3>& positions, const std::vector<uint32_t>& indices,
                           size_t per_cluster = 256);
// The same on the mesh's own grid when it names one (of more than one cell), whatever its size.
ClusteredMesh cluster_mesh(const MeshData& mesh);

}  // namespace rf
