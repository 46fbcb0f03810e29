/*
 * Casts rays straight down from high above a point, passing over the followed object's own
 * colliders, and raises the point when it lies too close to the surface found or beneath it.
 */
#include "view/camera_clearance.h"

#include "platform/physics/physics.h"

namespace rf {
namespace {
constexpr float k_probe_height = 400.0f;

bool part_of(const SceneObject* object, const SceneObject* root) {
    for (; object; object = object->parent())
        if (object == root) return true;
    return false;
}

// The height of the highest solid surface under `point` that is not the followed object itself.
std::optional<float> surface_under(Physics& physics, Vec3 point, const SceneObject* followed) {
    // Starting 400 above finds the ground even when the point is already under it; the ray reaches
    // 400 below.
    Vec3 from{point.x, point.y + k_probe_height, point.z};
    for (int tries = 0; tries < 8; ++tries) {
        std::optional<RaycastHit> hit = physics.raycast(from, {0, -1, 0}, 2 * k_probe_height);
        if (!hit) return std::nullopt;
        if (!hit->collider || !part_of(&hit->collider->object(), followed)) return hit->point.y;
        // Restarts just under the followed object's surface so the next ray does not meet it
        // again.
        from.y = hit->point.y - 0.01f;
    }
    return std::nullopt;
}
}  // namespace

// With a surface at 10, a point at 10.2 rises to 10.6.
Vec3 clear_of_surface(Engine& engine, Vec3 point, const SceneObject* followed) {
    if (Physics* physics = engine.find_service<Physics>())
        if (std::optional<float> surface = surface_under(*physics, point, followed);
            surface && point.y < *surface + k_clearance)
            point.y = *surface + k_clearance;
    return point;
}

}  // namespace rf
