// Every registered mesh is well formed; closed ones are watertight and wind outward.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "content/primitives.h"
#include "platform/scene/assets.h"

namespace rf {
namespace {

constexpr float k_pi = 3.14159265f;

// Volume enclosed by a triangle mesh: positive when cross(b - a, c - a) points outward, which on
// these left-handed axes is a clockwise winding seen from outside.
float signed_volume(const MeshData& mesh) {
    double volume = 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                   c = mesh.positions[mesh.indices[i + 2]];
        volume += double(glm::dot(a, glm::cross(b, c))) / 6.0;
    }
    return float(volume);
}

// Failures of the basic contract, empty when the mesh is sound.
std::vector<std::string> problems(const MeshData& mesh) {
    std::vector<std::string> found;
    const size_t n = mesh.positions.size();
    if (n == 0 || mesh.indices.empty()) found.push_back("empty");
    if (mesh.normals.size() != n || mesh.uvs.size() != n) found.push_back("attribute counts differ");
    if (mesh.indices.size() % 3 != 0) found.push_back("index count not a multiple of 3");
    if (!found.empty()) return found;
    for (uint32_t index : mesh.indices) {
        if (index >= n) return {"index out of range"};
    }
    for (size_t i = 0; i < n; ++i) {
        if (std::abs(glm::length(mesh.normals[i]) - 1.0f) > 1e-4f) found.push_back("normal not unit length");
        const Vec2 uv = mesh.uvs[i];
        if (!(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1)) found.push_back("uv outside 0..1");
        if (!found.empty()) return found;
    }
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const uint32_t v[3] = {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
        const Vec3 face = glm::cross(mesh.positions[v[1]] - mesh.positions[v[0]],
                                     mesh.positions[v[2]] - mesh.positions[v[0]]);
        if (glm::length(face) < 1e-10f) return {"degenerate triangle"};
        for (uint32_t k : v) {
            // The winding and the shading normals must agree on which side is the front.
            if (glm::dot(face, mesh.normals[k]) <= 0) return {"triangle winds against its normals"};
        }
    }
    return found;
}

// Every edge is used once in each direction (by position): watertight and consistently wound.
bool watertight(const MeshData& mesh) {
    using Key = std::tuple<long, long, long>;
    const auto key = [](Vec3 p) {
        return Key{std::lround(p.x * 1e3f), std::lround(p.y * 1e3f), std::lround(p.z * 1e3f)};
    };
    std::map<std::pair<Key, Key>, int> edges;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        for (int e = 0; e < 3; ++e) {
            const Key a = key(mesh.positions[mesh.indices[i + size_t(e)]]);
            const Key b = key(mesh.positions[mesh.indices[i + size_t((e + 1) % 3)]]);
            ++edges[{a, b}];
            --edges[{b, a}];
        }
    }
    for (const auto& [edge, balance] : edges) {
        if (balance != 0) return false;
    }
    return true;
}

TEST(Meshes, EveryRegisteredMeshIsWellFormed) {
    Assets& assets = Assets::instance();
    const auto names = assets.names(AssetKind::mesh);
    ASSERT_GE(names.size(), 12u);
    for (const std::string& name : names) {
        EXPECT_EQ(problems(*assets.mesh(name)), std::vector<std::string>{}) << "mesh:" << name;
    }
}

TEST(Meshes, ClosedMeshesAreWatertightAndEncloseTheirVolume) {
    struct Case {
        const char* name;
        float volume;  // 0: only positive
    };
    const Case cases[] = {
        {"box", 1.0f},
        {"sphere", k_pi / 6},
        {"cylinder", k_pi / 4},
        {"cone", k_pi / 12},
        {"torus", 2 * k_pi * k_pi * 0.12f * 0.12f},
        {"fuselage", 0},
        {"wing", 6 * 0.12f * 1.1f},
        {"tail", 0},
        {"propeller", 0},
    };
    for (const Case& c : cases) {
        const MeshData& mesh = *Assets::instance().mesh(c.name);
        EXPECT_TRUE(watertight(mesh)) << c.name;
        const float volume = signed_volume(mesh);
        EXPECT_GT(volume, 0.0f) << c.name;
        // Facets cut a little off round solids.
        if (c.volume > 0) {
            EXPECT_NEAR(volume, c.volume, c.volume * 0.03f) << c.name;
        }
    }
}

TEST(Meshes, AircraftPartsAreClosedAndWoundOutward) {
    int parts = 0;
    for (const std::string& name : Assets::instance().names(AssetKind::mesh)) {
        if (!name.starts_with("trainer_") && !name.starts_with("biplane_") && !name.starts_with("racer_"))
            continue;
        ++parts;
        const MeshData& mesh = *Assets::instance().mesh(name);
        EXPECT_TRUE(watertight(mesh)) << name;
        EXPECT_GT(signed_volume(mesh), 0.0f) << name;
    }
    // Body, two wings, two ailerons, tail, elevator, rudder, spinner, blades; the biplane has two
    // more ailerons.
    EXPECT_EQ(parts, 3 * 10 + 2);
}

TEST(Meshes, OpenSurfacesFaceUp) {
    for (const char* name : {"plane", "water"}) {
        const MeshData& mesh = *Assets::instance().mesh(name);
        for (Vec3 n : mesh.normals) EXPECT_EQ(n, Vec3(0, 1, 0)) << name;
        for (Vec3 p : mesh.positions) EXPECT_EQ(p.y, 0.0f) << name;
    }
}

TEST(Meshes, TheChecksCatchAReversedWinding) {
    MeshData box = make_box();
    for (size_t i = 0; i < box.indices.size(); i += 3) std::swap(box.indices[i + 1], box.indices[i + 2]);
    EXPECT_LT(signed_volume(box), 0.0f);
    EXPECT_EQ(problems(box), std::vector<std::string>{"triangle winds against its normals"});
    box.indices.resize(box.indices.size() - 3);
    EXPECT_FALSE(watertight(box));
}

}  // namespace
}  // namespace rf
