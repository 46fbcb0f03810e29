// Instance transforms on the GPU: one buffer and vertex array per list, kept while the list lives.
#include "platform/backend/desktop/gl_instances.h"

#include <glm/gtc/matrix_access.hpp>

namespace rf {

bool outside_view(const Mat4& m, Vec3 centre, float radius) {
    // The six clip planes straight from the matrix's rows (Gribb and Hartmann).
    const Vec4 row[4] = {glm::row(m, 0), glm::row(m, 1), glm::row(m, 2), glm::row(m, 3)};
    const Vec4 c(centre, 1);
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {1.0f, -1.0f}) {
            // With the identity, the first plane is (1, 0, 0, 1): a centre at x = -3 lies at
            // distance -2, so a sphere of radius 1 is outside, while one of radius 2 still touches
            // and is kept.
            const Vec4 plane = row[3] + side * row[axis];
            const float length = glm::length(Vec3(plane));
            // Dividing by the normal's length gives a true distance to hold against the radius; a
            // plane without a normal rejects nothing.
            if (length > 0 && glm::dot(plane, c) / length < -radius) return true;
        }
    }
    return false;
}

void reset_instance_attribute() {
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttrib4f(k_instance_attribute + column, column == 0, column == 1, column == 2, column == 3);
}

GlInstanceCache::~GlInstanceCache() {
    for (auto& [key, entry] : entries_) release(entry);
    for (auto& [key, entry] : streams_) release(entry);
}

void GlInstanceCache::release(Entry& e) {
    glDeleteBuffers(1, &e.vbo);
    glDeleteVertexArrays(1, &e.vao);
}

// Returns with the new vertex array and its instance buffer still bound, which `vao` relies on to
// fill the buffer.
GlInstanceCache::Entry GlInstanceCache::make(const GlMesh& mesh) {
    Entry e;
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vbo);
    glBindVertexArray(e.vao);
    // glVertexAttribPointer records the array buffer bound at that moment, so the mesh's buffer
    // comes first and the instance buffer only before the matrix columns.
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    point_at_vertices();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    // The columns take locations 3 to 6 at byte offsets 0, 16, 32 and 48, with a stride of 64.
    for (GLuint column = 0; column < 4; ++column) {
        const GLuint at = k_instance_attribute + column;
        glEnableVertexAttribArray(at);
        glVertexAttribPointer(at, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                              reinterpret_cast<void*>(column * sizeof(Vec4)));
        glVertexAttribDivisor(at, 1);
    }
    return e;
}

GLuint GlInstanceCache::vao(const GlMesh& mesh, const std::shared_ptr<const MeshData>& data,
                            const std::shared_ptr<const std::vector<Mat4>>& instances) {
    auto it = entries_.find(instances.get());
    if (it != entries_.end()) {
        // The vertex array refers to the mesh's buffers, so the same list with another mesh
        // replaces the entry.
        if (same_owner(it->second.owner, instances) && same_owner(it->second.mesh, data))
            return it->second.vao;
        release(it->second);
        entries_.erase(it);
    }
    Entry e = make(mesh);
    e.owner = instances;
    e.mesh = data;
    // A list is uploaded once, so transforms changed in place later do not reach the GPU.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances->size() * sizeof(Mat4)), instances->data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    return entries_.emplace(instances.get(), e).first->second.vao;
}

// Lists for one mesh share a buffer, so the caller must draw before asking again with the same
// mesh, as draw_elements does.
GLuint GlInstanceCache::stream_vao(const GlMesh& mesh, const std::shared_ptr<const MeshData>& data,
                                   const std::vector<Mat4>& instances) {
    auto it = streams_.find(data.get());
    if (it != streams_.end() && !same_owner(it->second.mesh, data)) {
        release(it->second);
        streams_.erase(it);
        it = streams_.end();
    }
    if (it == streams_.end()) {
        Entry e = make(mesh);
        e.mesh = data;
        glBindVertexArray(0);
        it = streams_.emplace(data.get(), e).first;
    }
    // New storage each time: the driver may still be reading the last contents for an earlier draw.
    glBindBuffer(GL_ARRAY_BUFFER, it->second.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Mat4)), instances.data(),
                 GL_STREAM_DRAW);
    return it->second.vao;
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
    for (auto it = streams_.begin(); it != streams_.end();) {
        // A stream's owner is never set and would always read as expired, so only the mesh is
        // asked.
        if (it->second.mesh.expired()) {
            release(it->second);
            it = streams_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace rf
