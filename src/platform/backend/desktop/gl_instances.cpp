// Instance transforms on the GPU: one buffer and vertex array per list, kept while the list lives.
#include "platform/backend/desktop/gl_instances.h"

namespace rf {

void reset_instance_attribute() {
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttrib4f(k_instance_attribute + column, column == 0, column == 1, column == 2, column == 3);
}

GlInstanceCache::~GlInstanceCache() {
    for (auto& [key, entry] : entries_) release(entry);
}

void GlInstanceCache::release(Entry& e) {
    glDeleteBuffers(1, &e.vbo);
    glDeleteVertexArrays(1, &e.vao);
}

namespace {
template <class T>
bool same_owner(const std::weak_ptr<T>& a, const std::shared_ptr<T>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}
}  // namespace

GLuint GlInstanceCache::vao(const GlMesh& mesh, const std::shared_ptr<const MeshData>& data,
                            const std::shared_ptr<const std::vector<Mat4>>& instances) {
    auto it = entries_.find(instances.get());
    if (it != entries_.end()) {
        if (same_owner(it->second.owner, instances) && same_owner(it->second.mesh, data))
            return it->second.vao;
        release(it->second);
        entries_.erase(it);
    }
    Entry e{instances, data, 0, 0};
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vbo);
    glBindVertexArray(e.vao);
    // The mesh's vertices as its own array lays them out: position, normal, uv.
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    const GLsizei stride = 8 * sizeof(float);
    const GLint sizes[3] = {3, 3, 2};
    const size_t offsets[3] = {0, 3, 6};
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsets[i] * sizeof(float)));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances->size() * sizeof(Mat4)), instances->data(),
                 GL_STATIC_DRAW);
    for (GLuint column = 0; column < 4; ++column) {
        const GLuint at = k_instance_attribute + column;
        glEnableVertexAttribArray(at);
        glVertexAttribPointer(at, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                              reinterpret_cast<void*>(column * sizeof(Vec4)));
        glVertexAttribDivisor(at, 1);
    }
    glBindVertexArray(0);
    return entries_.emplace(instances.get(), e).first->second.vao;
}

void GlInstanceCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired() || it->second.mesh.expired()) {
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace rf
