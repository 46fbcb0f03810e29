// Helpers for building triangle meshes: vertices, clockwise triangles, transformed copies.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/math.h"
#include "platform/scene/asset_data.h"

namespace rf {

class MeshBuilder {
  public:
    struct Point {
        Vec3 position;
        Vec3 normal;
    };

    // Returns the new vertex's index; the normal is normalised here.
    uint32_t vertex(Vec3 position, Vec3 normal, Vec2 uv);
    // a, b, c clockwise seen from the front.
    void triangle(uint32_t a, uint32_t b, uint32_t c);
    // a, b, c, d clockwise seen from the front.
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    // Appends a mesh moved by `transform` (normals follow its inverse transpose). A transform that
    // mirrors (negative determinant) flips the windings so fronts stay fronts.
    void append(const MeshData& mesh, const Mat4& transform = Mat4(1.0f));
    // A smooth parametric surface sampled on (columns + 1) x (rows + 1) points of s, t in 0..1;
    // `point` must make d/ds x d/dt point to the front. uv = (s, 1 - t). Zero-area triangles
    // (poles, apexes) are left out.
    void surface(int columns, int rows, const std::function<Point(float s, float t)>& point);
    // A flat disk of `radius` around `center` facing +y (up = true) or -y, uv mapped onto 0..1.
    void disk(Vec3 center, float radius, int segments, bool up);
    // A flat-shaded box between corners `low` and `high`, uv 0..1 on each face.
    void box(Vec3 low, Vec3 high);

    // A transform for append(): scale first, then rotation (Euler degrees), then translation.
    static Mat4 place(Vec3 translation, Vec3 euler_degrees = {0, 0, 0}, Vec3 scale = {1, 1, 1});

    uint32_t size() const { return uint32_t(mesh_.positions.size()); }
    MeshData take() { return std::move(mesh_); }

  private:
    MeshData mesh_;
};

}  // namespace rf
