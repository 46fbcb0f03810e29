// GPU copies of meshes and images, made on first use and kept per data pointer while the data lives.
#pragma once
#include <epoxy/gl.h>

#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/mesh_clusters.h"
#include "platform/scene/asset_data.h"

namespace rf {

// Whether `a` still watches the very object `b` owns, not another one made at the same address.
template <class T>
bool same_owner(const std::weak_ptr<T>& a, const std::shared_ptr<T>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

struct GlMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei index_count = 0;
    std::vector<MeshCluster> clusters;  // empty for a mesh drawn whole
    Vec3 centre{0};                     // bounding sphere in the mesh's own space
    float radius = 0;
};

// A cache keyed by the data's address; the weak owner tells a live entry from a reused address.
template <class Data, class Gl>
class GlCache {
  public:
    GlCache() = default;
    GlCache(const GlCache&) = delete;
    GlCache& operator=(const GlCache&) = delete;
    ~GlCache() {
        for (auto& [key, entry] : entries_) release(entry.gl);
    }

    // The GPU copy, or null when the data is malformed (reported once, when first seen).
    const Gl* get(const std::shared_ptr<const Data>& data) {
        auto it = entries_.find(data.get());
        if (it != entries_.end() && !same_owner(it->second.owner, data)) {
            release(it->second.gl);
            entries_.erase(it);
            it = entries_.end();
        }
        if (it == entries_.end()) {
            Entry entry{data, {}, false};
            entry.valid = upload(*data, entry.gl);
            it = entries_.emplace(data.get(), entry).first;
        }
        return it->second.valid ? &it->second.gl : nullptr;
    }

    // Whether the data has a GPU copy (or was found malformed) already.
    bool contains(const std::shared_ptr<const Data>& data) const {
        auto it = entries_.find(data.get());
        return it != entries_.end() && same_owner(it->second.owner, data);
    }

    // Frees the copies whose data nobody holds any more.
    void collect() {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second.owner.expired()) {
                release(it->second.gl);
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }

    size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<const Data> owner;
        Gl gl;
        bool valid;
    };
    static bool upload(const Data& data, Gl& gl);
    static void release(Gl& gl);

    std::unordered_map<const Data*, Entry> entries_;
};

// A mesh's vertices as its GPU copy lays them out, 8 floats each: position, normal (worked out when the
// mesh has none), uv (0 when it has none). `order` names the source vertex of each, or is empty for all
// in their order.
std::vector<float> interleaved_vertices(const MeshData& mesh, const std::vector<uint32_t>& order = {});
inline constexpr int k_vertex_floats = 8;
// Points the bound vertex array's attributes 0, 1, ... at packed runs of floats of the given sizes, one
// run after the other per vertex, in the bound array buffer.
void point_at_floats(std::initializer_list<GLint> sizes);
// That for a mesh's vertices.
inline void point_at_vertices() {
    point_at_floats({3, 3, 2});
}

// Filtering and wrapping of the bound 2D texture.
void set_sampling(GLenum min_filter, GLenum mag_filter, GLenum wrap);

// A new texture from tightly packed rows (row 0 at v = 0) of GL_RED or GL_RGBA bytes, mipmapped,
// filtered and wrapping.
GLuint upload_texture(int width, int height, GLenum internal_format, GLenum format, const void* texels);

using GlMeshCache = GlCache<MeshData, GlMesh>;
using GlTextureCache = GlCache<Image, GLuint>;

template <>
bool GlMeshCache::upload(const MeshData& mesh, GlMesh& gl);
template <>
void GlMeshCache::release(GlMesh& gl);
template <>
bool GlTextureCache::upload(const Image& image, GLuint& gl);
template <>
void GlTextureCache::release(GLuint& gl);

}  // namespace rf
