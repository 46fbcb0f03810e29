// What of a draw goes to the driver and with which program: draws and their pieces (a big mesh's
// clusters, instances) outside the view stay back, and each piece takes the program it needs.
#include <algorithm>
#include <limits>
#include <optional>

#include "platform/backend/desktop/gl_renderer_impl.h"

namespace rf {
namespace {
// The largest factor by which `m` stretches a length: a sphere's radius grows by it at most.
float largest_scale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

bool same_cells(const std::vector<MeshCluster>& a, const std::vector<MeshCluster>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](const MeshCluster& x, const MeshCluster& y) { return x.cell == y.cell; });
}
}  // namespace

std::optional<GlRenderer::Impl::Placed> GlRenderer::Impl::place(const MeshDraw& draw, const Mat4& clip) {
    // Bounds given with the draw are tried before its mesh is uploaded.
    if (!draw.mesh || (draw.bounds_radius > 0 && outside_view(clip, draw.bounds_centre, draw.bounds_radius)))
        return std::nullopt;
    Placed p{&draw, meshes.get(draw.mesh), nullptr, draw.bounds_centre, draw.bounds_radius};
    if (!p.mesh) return std::nullopt;
    if (draw.far_mesh) p.far_mesh = meshes.get(draw.far_mesh);
    // A single copy is bounded by its mesh; instances are culled one by one when drawn.
    if (p.radius <= 0 && !draw.instances) {
        p.centre = Vec3(draw.model * Vec4(p.mesh->centre, 1));
        p.radius = p.mesh->radius * largest_scale(draw.model);
        if (outside_view(clip, p.centre, p.radius)) return std::nullopt;
    }
    return p;
}

void GlRenderer::Impl::draw_elements(const Placed& placed, const Mat4& view_projection, Vec3 eye,
                                     const Pieces* pieces) {
    const MeshDraw& draw = *placed.draw;
    const GlMesh& mesh = *placed.mesh;
    const Mat4 clip = view_projection * draw.model;
    // While warming up, each other kind too whose program has not drawn yet, so that the driver builds
    // every program the view may come to need before it is shown.
    const auto each_kind = [&](int k, auto&& draw_as) {
        draw_as(k);
        if (warming && pieces)
            for (int other = 0; other < 4; ++other)
                if (other != k && pieces->fresh(other)) draw_as(other);
    };
    const float model_scale = largest_scale(draw.model);
    if (draw.instances) {
        // Only the instances in view: the driver shades every vertex of every instance it is sent.
        for (std::vector<Mat4>& list : visible_instances) list.clear();
        const float far2 =
            placed.far_mesh ? draw.far_distance * draw.far_distance : std::numeric_limits<float>::infinity();
        for (const Mat4& m : *draw.instances) {
            const Vec3 centre = Vec3(m * Vec4(mesh.centre, 1));
            const float radius = mesh.radius * largest_scale(m);
            if (outside_view(clip, centre, radius)) continue;
            const Vec3 world = Vec3(draw.model * Vec4(centre, 1));
            const float reach = radius * model_scale;
            const int k = pieces ? pieces->kind(world, reach, world.y - reach, world.y + reach) : 0;
            const Vec3 away = world - eye;
            visible_instances[size_t(k + (glm::dot(away, away) > far2 ? 4 : 0))].push_back(m);
        }
        for (int list_index = 0; list_index < 8; ++list_index) {
            const std::vector<Mat4>& list = visible_instances[size_t(list_index)];
            if (list.empty()) continue;
            if (list_index >= 4) {
                const GLsizei count = batches.bind(draw.far_mesh, list);
                each_kind(list_index % 4, [&](int each) {
                    if (pieces) pieces->use(each);
                    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
                });
                frame_triangles += count / 3;
                continue;
            }
            glBindVertexArray(list.size() == draw.instances->size()
                                  ? instances.vao(mesh, draw.mesh, draw.instances)
                                  : instances.stream_vao(mesh, draw.mesh, list));
            each_kind(list_index, [&](int each) {
                if (pieces) pieces->use(each);
                glDrawElementsInstanced(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, nullptr,
                                        GLsizei(list.size()));
            });
            frame_triangles += int64_t(mesh.index_count / 3) * int64_t(list.size());
        }
        return;
    }
    if (mesh.clusters.empty()) {
        const Vec3 centre = placed.centre;
        const float radius = placed.radius;
        const bool far = placed.far_mesh && glm::length(centre - eye) > draw.far_distance;
        const GlMesh& shape = far ? *placed.far_mesh : mesh;
        glBindVertexArray(shape.vao);
        each_kind(pieces ? pieces->kind(centre, radius, centre.y - radius, centre.y + radius) : 0,
                  [&](int each) {
                      if (pieces) pieces->use(each);
                      glDrawElements(GL_TRIANGLES, shape.index_count, GL_UNSIGNED_INT, nullptr);
                  });
        frame_triangles += shape.index_count / 3;
        return;
    }
    // Pieces far off from the far copy cut on the same grid, when there is one: cell for cell, it covers
    // the same ground and meets the near pieces edge for edge.
    const GlMesh* far_mesh = placed.far_mesh;
    if (far_mesh && !same_cells(mesh.clusters, far_mesh->clusters)) far_mesh = nullptr;
    const GlMesh* bound = nullptr;
    // The clusters in view, neighbours of one kind and one copy in the index buffer drawn together.
    const MeshCluster* run = nullptr;
    const GlMesh* run_mesh = nullptr;
    uint32_t run_end = 0, run_last_vertex = 0;
    int run_kind = 0;
    const auto flush = [&] {
        if (!run) return;
        if (run_mesh != bound) {
            glBindVertexArray(run_mesh->vao);
            bound = run_mesh;
        }
        each_kind(run_kind, [&](int each) {
            if (pieces) pieces->use(each);
            glDrawRangeElements(GL_TRIANGLES, run->first_vertex, run_last_vertex,
                                GLsizei(run_end - run->first_index), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(size_t(run->first_index) * sizeof(uint32_t)));
        });
        frame_triangles += (run_end - run->first_index) / 3;
        run = nullptr;
    };
    for (size_t i = 0; i < mesh.clusters.size(); ++i) {
        const MeshCluster& cluster = mesh.clusters[i];
        if (outside_view(clip, cluster.centre, cluster.radius)) {
            flush();
            continue;
        }
        const Vec3 world_centre = Vec3(draw.model * Vec4(cluster.centre, 1));
        int k = 0;
        if (pieces) {
            // The box's height range in the world, from its corners.
            float low = std::numeric_limits<float>::max(), high = -low;
            for (int corner = 0; corner < 8; ++corner) {
                const Vec3 at{corner & 1 ? cluster.high.x : cluster.low.x,
                              corner & 2 ? cluster.high.y : cluster.low.y,
                              corner & 4 ? cluster.high.z : cluster.low.z};
                const float y = (draw.model * Vec4(at, 1)).y;
                low = std::min(low, y);
                high = std::max(high, y);
            }
            k = pieces->kind(world_centre, cluster.radius * model_scale, low, high);
        }
        const bool far =
            far_mesh && glm::length(world_centre - eye) - cluster.radius * model_scale > draw.far_distance;
        const GlMesh* shape = far ? far_mesh : &mesh;
        const MeshCluster& piece = far ? far_mesh->clusters[i] : cluster;
        if (run && (k != run_kind || shape != run_mesh)) flush();
        if (!run) {
            run = &piece;
            run_mesh = shape;
            run_kind = k;
        }
        run_end = piece.first_index + piece.index_count;
        run_last_vertex = piece.last_vertex;
    }
    flush();
}

}  // namespace rf
