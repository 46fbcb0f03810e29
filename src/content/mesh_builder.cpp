// Mesh building helpers shared by the mesh families.
#include "content/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace rf {

// Shapes accumulate in one mesh: vertex() grows the position, normal and uv arrays together and
// returns an index, and triangle() joins such indices. Each shape numbers its vertices from where
// the mesh stood when it began, so shapes can follow one another in any order. Indices are not
// checked here, and winding is the caller's duty. place() makes the transforms that append()
// applies, and take() moves the finished mesh out.
uint32_t MeshBuilder::vertex(Vec3 position, Vec3 normal, Vec2 uv) {
    mesh_.positions.push_back(position);
    // The normal needs a length: normalising a zero vector divides by zero.
    mesh_.normals.push_back(glm::normalize(normal));
    mesh_.uvs.push_back(uv);
    return uint32_t(mesh_.positions.size() - 1);
}

void MeshBuilder::triangle(uint32_t a, uint32_t b, uint32_t c) {
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void MeshBuilder::quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
}

void MeshBuilder::surface(int columns, int rows, const std::function<Point(float, float)>& point) {
    const uint32_t base = size();
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= columns; ++i) {
            // Both counts must be at least 1, or this divides zero by zero. The last column lands
            // exactly on s = 1, so a closed surface repeats its seam vertices with their own uv.
            const float s = float(i) / float(columns), t = float(j) / float(rows);
            const Point p = point(s, t);
            vertex(p.position, p.normal, {s, 1.0f - t});
        }
    }
    const auto at = [&](int i, int j) { return base + uint32_t(j * (columns + 1) + i); };
    // Zero area relative to the triangle's size: rounding keeps a pole's copies a little apart, and
    // an absolute bound let slivers of no particular facing through on coarse spheres.
    const auto add = [&](uint32_t a, uint32_t b, uint32_t c) {
        const Vec3 &pa = mesh_.positions[a], &pb = mesh_.positions[b], &pc = mesh_.positions[c];
        const float longest = std::max({glm::length(pb - pa), glm::length(pc - pb), glm::length(pa - pc)});
        // The cross product's length grows with the square of the size, hence the squared edge: a
        // longest edge of 2 needs more than 4e-5.
        if (glm::length(glm::cross(pb - pa, pc - pa)) > 1e-5f * longest * longest) triangle(a, b, c);
    };
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            // The cell's two triangles are tested separately, so where one edge shrinks to a pole
            // the other triangle still fills the cell.
            add(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            add(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
}

void MeshBuilder::disk(Vec3 center, float radius, int segments, bool up) {
    const Vec3 normal{0, up ? 1.0f : -1.0f, 0};
    const uint32_t middle = vertex(center, normal, {0.5f, 0.5f});
    // One rim vertex more than there are segments: the last repeats the first position, so b = a +
    // 1 below needs no wrap-around.
    for (int k = 0; k <= segments; ++k) {
        const float a = 2.0f * glm::pi<float>() * float(k) / float(segments);
        vertex(center + radius * Vec3(std::cos(a), 0, std::sin(a)), normal,
               {0.5f + 0.5f * std::cos(a), 0.5f - 0.5f * std::sin(a)});
    }
    // Increasing angle runs counter-clockwise seen from above, so the top disk walks it backwards.
    for (int k = 0; k < segments; ++k) {
        const uint32_t a = middle + 1 + uint32_t(k), b = a + 1;
        if (up) {
            triangle(middle, b, a);
        } else {
            triangle(middle, a, b);
        }
    }
}

void MeshBuilder::append(const MeshData& mesh, const Mat4& transform) {
    const uint32_t base = size();
    // Stretching x by 2 turns the normal (1, 1, 0) into (0.5, 1, 0), still square to the stretched
    // surface; vertex() restores its length. The transform must be invertible, so no axis may be
    // scaled to zero.
    const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        vertex(Vec3(transform * Vec4(mesh.positions[i], 1.0f)), normal_matrix * mesh.normals[i], mesh.uvs[i]);
    }
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t a = base + mesh.indices[i], b = base + mesh.indices[i + 1],
                       c = base + mesh.indices[i + 2];
        if (mirrored) {
            triangle(a, c, b);
        } else {
            triangle(a, b, c);
        }
    }
}

void MeshBuilder::box(Vec3 low, Vec3 high) {
    // Each face: outward normal and two in-plane axes u, v with cross(u, v) = normal, so that the
    // corners start, +u, +u+v, +v run clockwise seen from outside (left-handed axes).
    const Vec3 size = high - low;
    struct Face {
        Vec3 normal, u, v, start;
    };
    const Face faces[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {high.x, low.y, low.z}},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {low.x, low.y, low.z}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {low.x, high.y, low.z}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {low.x, low.y, low.z}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {low.x, low.y, high.z}},
        {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {low.x, low.y, low.z}},
    };
    for (const Face& f : faces) {
        // The axes are unit vectors, so the product keeps one extent each: size (2, 1, 4) gives
        // the +x face u = (0, 1, 0) and v = (0, 0, 4). `low` must lie below `high` on each axis,
        // or faces turn inwards.
        const Vec3 u = f.u * size, v = f.v * size;
        // Faces share no vertices, since each corner needs a different normal on each of its three
        // faces.
        const uint32_t a = vertex(f.start, f.normal, {0, 1});
        const uint32_t b = vertex(f.start + u, f.normal, {1, 1});
        const uint32_t c = vertex(f.start + u + v, f.normal, {1, 0});
        const uint32_t d = vertex(f.start + v, f.normal, {0, 0});
        quad(a, b, c, d);
    }
}

Mat4 MeshBuilder::place(Vec3 translation, Vec3 euler_degrees, Vec3 scale) {
    // The rightmost matrix acts first: with scale 2, no rotation and a move of 5 along x, the
    // point x = 1 lands at 7, not 12.
    return glm::translate(Mat4(1.0f), translation) * glm::mat4_cast(euler_to_quat(euler_degrees)) *
           glm::scale(Mat4(1.0f), scale);
}

}  // namespace rf
