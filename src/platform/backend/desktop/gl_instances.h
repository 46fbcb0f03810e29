// Instanced draws: a vertex array per list of instance transforms, over the mesh's own buffers.
#pragma once
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/backend/desktop/gl_caches.h"
#include "platform/core/math.h"
#include "platform/render/render_frame.h"

namespace rf {

// The first of the four attribute locations holding an instance's transform, one column each.
inline constexpr GLuint k_instance_attribute = 3;

// True when the sphere lies wholly outside what `clip` (projection, view and the sphere's model) sees.
bool outside_view(const Mat4& clip, Vec3 centre, float radius);

// Sets the instance transform that draws without an instance list read: the identity.
void reset_instance_attribute();

class GlInstanceCache {
  public:
    GlInstanceCache() = default;
    GlInstanceCache(const GlInstanceCache&) = delete;
    GlInstanceCache& operator=(const GlInstanceCache&) = delete;
    ~GlInstanceCache();

    // The vertex array drawing `mesh` (the GPU copy of `data`) once per transform; uploaded on first use.
    GLuint vao(const GlMesh& mesh, const std::shared_ptr<const MeshData>& data,
               const std::shared_ptr<const std::vector<Mat4>>& instances);
    // The vertex array drawing `mesh` once per transform of `instances`, a list made for this draw
    // alone (the ones in view): uploaded anew every call.
    GLuint stream_vao(const GlMesh& mesh, const std::shared_ptr<const MeshData>& data,
                      const std::vector<Mat4>& instances);
    // Frees the arrays whose transforms or meshes nobody holds any more.
    void collect();

  private:
    struct Entry {
        std::weak_ptr<const std::vector<Mat4>> owner;
        std::weak_ptr<const MeshData> mesh;
        GLuint vao = 0, vbo = 0;
    };
    static void release(Entry& e);
    // A vertex array over the mesh's buffers and a new instance buffer.
    static Entry make(const GlMesh& mesh);
    std::unordered_map<const std::vector<Mat4>*, Entry> entries_;
    std::unordered_map<const MeshData*, Entry> streams_;  // owner unused
};

}  // namespace rf
