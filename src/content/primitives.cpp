// Basic solids and surfaces: box, sphere, cylinder, cone, torus, plane, bodies of revolution.
#include "content/primitives.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "content/mesh_builder.h"
#include "platform/scene/assets.h"

namespace rf {

namespace {

constexpr float k_tau = 2.0f * glm::pi<float>();

// Point on a circle in the x/z plane; angle increasing from +x towards -z, which with y up
// makes d/dangle x d/dy point outward.
Vec3 around_y(float angle, float radius) {
    return {radius * std::cos(angle), 0, -radius * std::sin(angle)};
}

}  // namespace

MeshData make_box() {
    MeshBuilder b;
    b.box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    return b.take();
}

MeshData make_sphere(int segments, int rings) {
    MeshBuilder b;
    b.surface(segments, rings, [](float s, float t) {
        const float latitude = (t - 0.5f) * glm::pi<float>();
        const Vec3 n = around_y(s * k_tau, std::cos(latitude)) + Vec3(0, std::sin(latitude), 0);
        return MeshBuilder::Point{n * 0.5f, n};
    });
    return b.take();
}

MeshData make_cylinder(int segments) {
    MeshBuilder b;
    b.surface(segments, 1, [](float s, float t) {
        const Vec3 n = around_y(s * k_tau, 1.0f);
        return MeshBuilder::Point{n * 0.5f + Vec3(0, t - 0.5f, 0), n};
    });
    b.disk({0, 0.5f, 0}, 0.5f, segments, true);
    b.disk({0, -0.5f, 0}, 0.5f, segments, false);
    return b.take();
}

MeshData make_cone(int segments) {
    MeshBuilder b;
    b.surface(segments, 1, [](float s, float t) {
        // Side slope: radius 0.5 over height 1 tilts the normal up by atan(0.5).
        const Vec3 n = around_y(s * k_tau, 1.0f) + Vec3(0, 0.5f, 0);
        return MeshBuilder::Point{around_y(s * k_tau, 0.5f * (1.0f - t)) + Vec3(0, t - 0.5f, 0), n};
    });
    b.disk({0, -0.5f, 0}, 0.5f, segments, false);
    return b.take();
}

MeshData make_torus(int segments, int sides, float tube) {
    MeshBuilder b;
    b.surface(segments, sides, [tube](float s, float t) {
        // s runs around the ring (z axis), t around the tube.
        const float u = s * k_tau, v = t * k_tau;
        const Vec3 radial{std::cos(u), std::sin(u), 0};
        const Vec3 n = radial * std::cos(v) + Vec3(0, 0, std::sin(v));
        return MeshBuilder::Point{radial + tube * n, n};
    });
    return b.take();
}

MeshData make_plane() {
    MeshBuilder b;
    const Vec3 up{0, 1, 0};
    const uint32_t a = b.vertex({-0.5f, 0, -0.5f}, up, {0, 1});
    const uint32_t c = b.vertex({-0.5f, 0, 0.5f}, up, {0, 0});
    const uint32_t d = b.vertex({0.5f, 0, 0.5f}, up, {1, 0});
    const uint32_t e = b.vertex({0.5f, 0, -0.5f}, up, {1, 1});
    b.quad(a, c, d, e);
    return b.take();
}

MeshData make_lathe(const std::vector<Vec2>& profile, int segments) {
    MeshBuilder b;
    const int last = int(profile.size()) - 1;
    b.surface(segments, last, [&](float s, float t) {
        const int j = int(std::lround(t * float(last)));
        const Vec2 here = profile[size_t(j)];
        // Slope from the neighbouring profile points; the normal is the slope turned outward.
        const Vec2 slope = profile[size_t(std::min(j + 1, last))] - profile[size_t(std::max(j - 1, 0))];
        const float angle = s * k_tau;
        const Vec3 radial{std::cos(angle), std::sin(angle), 0};
        const Vec3 n = radial * slope.y - Vec3(0, 0, slope.x);
        return MeshBuilder::Point{radial * here.x + Vec3(0, 0, here.y), n};
    });
    return b.take();
}

namespace {

const AssetRegistration k_box{"box", [] { return make_box(); }};
const AssetRegistration k_sphere{"sphere", [] { return make_sphere(); }};
const AssetRegistration k_cylinder{"cylinder", [] { return make_cylinder(); }};
const AssetRegistration k_cone{"cone", [] { return make_cone(); }};
const AssetRegistration k_torus{"torus", [] { return make_torus(); }};
// For where a ring or a balloon is less than about 60 pixels across: a polygon of 14 to 20 sides is
// still round there.
const AssetRegistration k_far_torus{"torus_coarse", [] { return make_torus(20, 6); }};
const AssetRegistration k_far_sphere{"sphere_coarse", [] { return make_sphere(14, 8); }};
const AssetRegistration k_plane{"plane", [] { return make_plane(); }};

}  // namespace

}  // namespace rf
