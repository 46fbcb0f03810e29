// Batches of moved copies: vertices streamed each draw, indices kept for the most copies drawn yet.
#include "platform/backend/desktop/gl_batches.h"

#include "platform/backend/desktop/gl_caches.h"

namespace rf {

GlBatchCache::~GlBatchCache() {
    for (auto& [key, entry] : entries_) release(entry);
}

// Deletes only the GL objects. The caller must erase the entry afterwards, or a later bind would
// use dead names.
void GlBatchCache::release(Entry& e) {
    glDeleteBuffers(1, &e.vbo);
    glDeleteBuffers(1, &e.ebo);
    glDeleteVertexArrays(1, &e.vao);
}

// Finds or makes the mesh's entry, extends its indices if needed, then moves and uploads the
// vertices of every copy. The vertex array stays bound for the caller's draw.
GLsizei GlBatchCache::bind(const std::shared_ptr<const MeshData>& mesh, const std::vector<Mat4>& transforms) {
    auto it = entries_.find(mesh.get());
    // A new mesh can get the address of a freed one, so a matching pointer is not enough: an entry
    // with another owner is dropped and rebuilt.
    if (it != entries_.end() && !same_owner(it->second.mesh, mesh)) {
        release(it->second);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        Entry e;
        e.mesh = mesh;
        e.vertices = interleaved_vertices(*mesh);
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ebo);
        glBindVertexArray(e.vao);
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        point_at_vertices();
        // The vertex array remembers this binding, so binding the array later also selects the
        // index buffer that glBufferData fills below.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
        it = entries_.emplace(mesh.get(), std::move(e)).first;
    }
    Entry& e = it->second;
    glBindVertexArray(e.vao);
    const size_t per_copy = e.vertices.size() / k_vertex_floats;
    // Each copy's indices are shifted past the copies before it: with 4 vertices per copy, copy 2
    // adds 8. Fewer copies later just use the front of the buffer, so it is rebuilt only to grow.
    if (transforms.size() > e.copies_indexed) {
        std::vector<uint32_t> indices;
        indices.reserve(mesh->indices.size() * transforms.size());
        for (size_t c = 0; c < transforms.size(); ++c)
            for (uint32_t i : mesh->indices) indices.push_back(uint32_t(c * per_copy) + i);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        e.copies_indexed = transforms.size();
    }
    e.moved.resize(e.vertices.size() * transforms.size());
    float* out = e.moved.data();
    for (const Mat4& m : transforms) {
        // The 3x3 part drops the translation, which must not affect normals. Even scaling keeps
        // their direction but scales their length.
        const glm::mat3 turn(m);
        for (size_t v = 0; v < e.vertices.size(); v += k_vertex_floats, out += k_vertex_floats) {
            const float* in = &e.vertices[v];
            const Vec3 p = Vec3(m * Vec4(in[0], in[1], in[2], 1)), n = turn * Vec3(in[3], in[4], in[5]);
            out[0] = p.x, out[1] = p.y, out[2] = p.z, out[3] = n.x, out[4] = n.y, out[5] = n.z;
            out[6] = in[6], out[7] = in[7];
        }
    }
    // New storage each time: the driver may still be reading the last contents for an earlier draw.
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(e.moved.size() * sizeof(float)), e.moved.data(), GL_STREAM_DRAW);
    return GLsizei(mesh->indices.size() * transforms.size());
}

// Looks at the weak pointers, which do not keep a mesh alive themselves.
void GlBatchCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace rf
