// Small meshes for renderer tests and benchmarks, wound clockwise seen from outside.
#pragma once
#include <memory>
#include <utility>

#include "platform/scene/asset_data.h"

namespace rf::test {

// A unit cube centred on the origin, one flat-shaded quad per face.
inline std::shared_ptr<const MeshData> unit_box() {
    auto mesh = std::make_shared<MeshData>();
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vec3 n : normals) {
        Vec3 u = glm::abs(n.y) > 0 ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        Vec3 v = glm::cross(n, u);
        auto base = uint32_t(mesh->positions.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            mesh->positions.push_back(n * 0.5f + u * (c[0] * 0.5f) + v * (c[1] * 0.5f));
            mesh->normals.push_back(n);
            mesh->uvs.push_back({(c[0] + 1) * 0.5f, (1 - c[1]) * 0.5f});
        }
        // Clockwise seen from outside means cross(b - a, c - a) points outwards.
        const auto& p = mesh->positions;
        bool outwards = glm::dot(glm::cross(p[base + 1] - p[base], p[base + 2] - p[base]), n) > 0;
        uint32_t order[6] = {0, 1, 2, 0, 2, 3};
        if (!outwards) {
            std::swap(order[1], order[2]);
            std::swap(order[4], order[5]);
        }
        for (uint32_t i : order) mesh->indices.push_back(base + i);
    }
    return mesh;
}

}  // namespace rf::test
