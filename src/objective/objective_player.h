// Whether a collider belongs to the player's vehicle: the vehicle's root carries the tag "Player".
#pragma once
#include "platform/physics/physics.h"

namespace rf {

inline bool is_player(const Collider& other) {
    const RigidBody* body = other.attached_rigid_body();
    const SceneObject& owner = body ? body->object() : other.object();
    return owner.tag() == "Player";
}

}  // namespace rf
