// Uploading meshes and images, with a clear line for data that cannot be drawn.
#include "platform/backend/desktop/gl_caches.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/check.h"
#include "platform/core/log.h"

namespace rf {
namespace {
// Area-weighted vertex normals, facing outwards for clockwise front faces.
std::vector<Vec3> computed_normals(const MeshData& mesh) {
    std::vector<Vec3> normals(mesh.positions.size(), Vec3(0));
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        // The cross product is twice the triangle's area long, so adding it before normalizing
        // does the weighting: legs of 2 and 2 count 4, legs of 1 and 1 count 1. The indices are
        // not checked here, so the mesh must have passed mesh_problem.
        Vec3 n = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // A vertex without triangles, or whose triangles have no area or cancel out, sums to zero.
    // Normalizing that would give NaN, so it gets an upward normal instead.
    for (Vec3& n : normals) n = glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
    return normals;
}

// Returns an empty string for a mesh that can be drawn. Normals and uvs may be missing altogether,
// as interleaved_vertices fills them in, but if present there must be one for each position.
std::string mesh_problem(const MeshData& mesh) {
    size_t n = mesh.positions.size();
    if (n == 0 || mesh.indices.empty()) return "it has no vertices or no indices";
    if (mesh.indices.size() % 3) return str(mesh.indices.size(), " indices are not whole triangles");
    if (!mesh.normals.empty() && mesh.normals.size() != n)
        return str(mesh.normals.size(), " normals for ", n, " positions");
    if (!mesh.uvs.empty() && mesh.uvs.size() != n) return str(mesh.uvs.size(), " uvs for ", n, " positions");
    // One index past the end would make the normals, and later the draw, read outside the
    // vertices.
    for (size_t i = 0; i < mesh.indices.size(); ++i)
        if (mesh.indices[i] >= n)
            return str("index ", i, " is ", mesh.indices[i], " but there are ", n, " vertices");
    return {};
}

// The next smaller mip level: each texel the mean of the 2x2 it covers (the edge repeated where a side
// is odd or 1).
std::vector<uint8_t> half_size(const uint8_t* texels, int width, int height, int channels) {
    // Halving rounds down but stops at 1, as GL requires of mip levels: 5 becomes 2, and 1 stays
    // 1.
    const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
    const auto at = [&](int x, int y, int c) {
        // With a side of 1 the second column or row does not exist, so the clamp reads the first
        // one twice.
        const size_t i = size_t(std::min(y, height - 1)) * size_t(width) + size_t(std::min(x, width - 1));
        return int(texels[i * size_t(channels) + size_t(c)]);
    };
    std::vector<uint8_t> out;
    out.reserve(size_t(w) * size_t(h) * size_t(channels));
    // Adding 2 before dividing by 4 rounds to the nearest value: 10, 11, 11 and 11 sum to 43, and
    // 45 / 4 gives 11 where 43 / 4 would give 10.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c)
                out.push_back(uint8_t((at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) +
                                       at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c) + 2) /
                                      4));
    return out;
}
}  // namespace

// Each entry of `order` names the source vertex for one output vertex, so it may repeat vertices;
// empty keeps the mesh's own order. Normals are computed on the mesh's own numbering first, so
// repeats of a vertex share one normal.
std::vector<float> interleaved_vertices(const MeshData& mesh, const std::vector<uint32_t>& order) {
    const std::vector<Vec3> normals = mesh.normals.empty() ? computed_normals(mesh) : mesh.normals;
    const size_t count = order.empty() ? mesh.positions.size() : order.size();
    std::vector<float> vertices;
    vertices.reserve(count * k_vertex_floats);
    for (size_t v = 0; v < count; ++v) {
        const size_t i = order.empty() ? v : order[v];
        const Vec2 uv = mesh.uvs.empty() ? Vec2(0) : mesh.uvs[i];
        vertices.insert(vertices.end(), {mesh.positions[i].x, mesh.positions[i].y, mesh.positions[i].z,
                                         normals[i].x, normals[i].y, normals[i].z, uv.x, uv.y});
    }
    return vertices;
}

// Describes attributes packed one after another, at locations counted from 0. Sizes 3, 3, 2 give a
// stride of 8 floats or 32 bytes, with offsets 0, 12 and 24 bytes. It records into the bound
// vertex array and refers to the bound array buffer, so both must be bound before the call.
void point_at_floats(std::initializer_list<GLint> sizes) {
    GLint stride = 0;
    for (GLint size : sizes) stride += size;
    GLuint location = 0;
    size_t offset = 0;
    for (GLint size : sizes) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location++, size, GL_FLOAT, GL_FALSE, stride * GLsizei(sizeof(float)),
                              reinterpret_cast<void*>(offset * sizeof(float)));
        offset += size_t(size);
    }
}

// Expects sides of at least 1 and width x height x channels bytes of texels, which half_size reads
// on the CPU. The new texture is left bound, and the caller owns it.
GLuint upload_texture(int width, int height, GLenum internal_format, GLenum format, const void* texels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows have no padding. At GL's default alignment of 4, a one-channel row of 5 texels would be
    // read as 8 bytes, so the default is put back only after the last level.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The mip levels are made here: a software driver's own mipmap pass builds shaders for each
    // size and format at first use, costing more than the halving does.
    RF_CHECK(format == GL_RED || format == GL_RGBA, "texture format ", format, " has no mip levels made");
    const int channels = format == GL_RED ? 1 : 4;
    std::vector<uint8_t> level;
    const auto* current = static_cast<const uint8_t*>(texels);
    // Goes all the way down to 1x1, because a mipmapped filter needs the complete chain: 8x2 is
    // followed by 4x1, 2x1 and 1x1.
    for (int i = 0, w = width, h = height;; ++i) {
        glTexImage2D(GL_TEXTURE_2D, i, GLint(internal_format), w, h, 0, format, GL_UNSIGNED_BYTE, current);
        if (w == 1 && h == 1) break;
        // `current` may point into `level`. The new level is complete before the assignment
        // replaces the old texels, and the pointer has to be set again after it.
        level = half_size(current, w, h, channels);
        current = level.data();
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    set_sampling(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT);
    return texture;
}

// Changes whichever texture is bound to GL_TEXTURE_2D on the active unit, so bind the right one
// first.
void set_sampling(GLenum min_filter, GLenum mag_filter, GLenum wrap) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(min_filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(mag_filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(wrap));
}

// The mesh is checked before any GL object is made, so a false return leaves `gl` untouched with
// nothing to release.
template <>
bool GlMeshCache::upload(const MeshData& mesh, GlMesh& gl) {
    if (std::string problem = mesh_problem(mesh); !problem.empty()) {
        log_error(str("renderer: mesh not drawn: ", problem));
        return false;
    }
    ClusteredMesh clustered = cluster_mesh(mesh);
    // Without clusters the mesh's own indices are drawn. Otherwise the clustered indices go with
    // the vertices laid out by vertex_order, so neither can be swapped for the mesh's own alone.
    const bool whole = clustered.clusters.empty();
    const std::vector<uint32_t>& indices = whole ? mesh.indices : clustered.indices;
    const std::vector<float> vertices = interleaved_vertices(mesh, clustered.vertex_order);
    glGenVertexArrays(1, &gl.vao);
    glGenBuffers(1, &gl.vbo);
    glGenBuffers(1, &gl.ebo);
    glBindVertexArray(gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    point_at_vertices();
    // Unbound so that a later element buffer binding does not end up in this mesh's vertex array.
    glBindVertexArray(0);
    gl.index_count = GLsizei(indices.size());
    gl.clusters = std::move(clustered.clusters);
    const PointBounds bounds = bounds_of(mesh.positions.size(), [&](size_t i) { return mesh.positions[i]; });
    gl.centre = bounds.centre;
    gl.radius = bounds.radius;
    return true;
}

template <>
void GlMeshCache::release(GlMesh& gl) {
    glDeleteBuffers(1, &gl.vbo);
    glDeleteBuffers(1, &gl.ebo);
    glDeleteVertexArrays(1, &gl.vao);
}

template <>
bool GlTextureCache::upload(const Image& image, GLuint& gl) {
    // upload_texture takes a bare pointer and cannot check its length, so the byte count must
    // match exactly: 16x16 needs 1024. The sides are widened before multiplying, which keeps large
    // images from overflowing int.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
        // Negative sides count as 0 in the message, since converting them to size_t would print
        // huge numbers.
        log_error(str("renderer: image not drawn: ", image.width, "x", image.height, " needs ",
                      size_t(std::max(image.width, 0)) * size_t(std::max(image.height, 0)) * 4,
                      " bytes, it has ", image.rgba.size()));
        return false;
    }
    // Row 0 goes first, so texture coordinate v = 0 is the image's top row.
    gl = upload_texture(image.width, image.height, GL_RGBA8, GL_RGBA, image.rgba.data());
    return true;
}

template <>
void GlTextureCache::release(GLuint& gl) {
    glDeleteTextures(1, &gl);
}

}  // namespace rf
