// Keeps a camera's point out of the ground and the sea.
#pragma once
#include "platform/core/engine.h"

namespace rf {

inline constexpr float k_clearance =
    0.6f;  // above a surface: twice the near clip, so it never cuts the water

// `point` lifted just above the highest solid surface under it that is not part of `followed`
// (the object the camera watches); unchanged where it is clear already or nothing lies below.
Vec3 clear_of_surface(Engine& engine, Vec3 point, const SceneObject* followed);

}  // namespace rf
