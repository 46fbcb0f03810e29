// The physics heightfield built from the terrain data and the terrain's render mesh are one surface,
// inside the cells as well as at the samples.
#include <gtest/gtest.h>

#include <optional>

#include "content/terrain.h"
#include "platform/physics/physics_world.h"

namespace rf {
namespace {

// Height of the mesh under (x, z), from the triangle whose ground plan holds the point.
std::optional<float> mesh_height(const MeshData& mesh, float x, float z) {
    const Vec2 p{x, z};
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                   c = mesh.positions[mesh.indices[i + 2]];
        const Vec2 a2{a.x, a.z}, b2{b.x, b.z}, c2{c.x, c.z};
        const auto cross = [](Vec2 u, Vec2 v) { return u.x * v.y - u.y * v.x; };
        const float area = cross(b2 - a2, c2 - a2);
        const float wb = cross(p - a2, c2 - a2) / area, wc = cross(b2 - a2, p - a2) / area;
        if (wb >= 0 && wc >= 0 && wb + wc <= 1) return a.y + wb * (b.y - a.y) + wc * (c.y - a.y);
    }
    return std::nullopt;
}

TEST(TerrainCollider, RaysHitTheMeshSurfaceEverywhere) {
    TerrainSettings settings;
    settings.seed = 21;
    settings.columns = 17;
    settings.rows = 13;
    settings.cell_size = 10;
    auto field = std::make_shared<HeightfieldData>(make_terrain(settings));
    const MeshData mesh = heightfield_mesh(*field);

    PhysicsWorld world;
    ShapeSpec shape{.kind = ShapeKind::heightfield, .heightfield = field};
    const Vec3 origin{-40, 3, 25};
    world.add_collider(shape, false, 0, {origin, glm::identity<Quat>()});

    // Points scattered over the cells, both halves of each, away from the exact edges.
    uint32_t state = 12345;
    const auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1 << 24);
    };
    const float width = float(settings.columns - 1) * settings.cell_size;
    const float depth = float(settings.rows - 1) * settings.cell_size;
    for (int i = 0; i < 200; ++i) {
        const float x = 0.5f + next() * (width - 1), z = 0.5f + next() * (depth - 1);
        const std::optional<float> expected = mesh_height(mesh, x, z);
        ASSERT_TRUE(expected) << x << ", " << z;
        const auto hit = world.raycast(origin + Vec3(x, 500, z), {0, -1, 0});
        ASSERT_TRUE(hit) << x << ", " << z;
        EXPECT_NEAR(hit->point.y - origin.y, *expected, 2e-3f) << x << ", " << z;
    }
}

}  // namespace
}  // namespace rf
