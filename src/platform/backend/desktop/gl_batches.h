// Copies of a small mesh as one plain draw: each copy's vertices moved on the CPU into a stream buffer.
// A software driver pays several microseconds per instance of an instanced draw, more than moving the
// few vertices of a far prop costs.
#pragma once
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/asset_data.h"

namespace rf {

class GlBatchCache {
  public:
    GlBatchCache() = default;
    GlBatchCache(const GlBatchCache&) = delete;
    GlBatchCache& operator=(const GlBatchCache&) = delete;
    ~GlBatchCache();

    // Binds a vertex array holding `mesh` once at each of `transforms` (which turn and scale evenly),
    // and returns how many indices draw them all. `mesh` must be drawable (its GPU copy made).
    GLsizei bind(const std::shared_ptr<const MeshData>& mesh, const std::vector<Mat4>& transforms);
    // Frees the arrays of meshes nobody holds any more.
    void collect();

  private:
    struct Entry {
        std::weak_ptr<const MeshData> mesh;
        std::vector<float> vertices;  // of one copy, as its GPU copy lays them out
        std::vector<float> moved;     // of every copy, reused
        size_t copies_indexed = 0;    // how many copies the index buffer holds
        GLuint vao = 0, vbo = 0, ebo = 0;
    };
    static void release(Entry& e);
    std::unordered_map<const MeshData*, Entry> entries_;
};

}  // namespace rf
