// Billboard facing the player (or its list of targets).
#include "view/look_at_target.h"

namespace rf {

void LookAtTarget::on_create() {
    if (target.empty()) target.emplace_back(engine().find_with_tag("Player"));
}

void LookAtTarget::on_frame() {
    if (target.empty()) return;
    SceneObject* current = target[size_t(index) % target.size()].get();
    if (!current) {
        index = int32_t((size_t(index) + 1) % target.size());
        return;
    }
    Vec3 own = transform().position();
    Vec3 goal = current->transform().position();
    Vec3 flat(goal.x, own.y, goal.z);
    Vec3 towards = flat - own;
    // Right above or below the target there is no direction to face.
    if (glm::length(towards) < 1e-6f) return;
    // The back (-z) onto the direction means forward onto its opposite.
    transform().set_rotation(look_rotation(-glm::normalize(towards)));
}

void LookAtTarget::bind(TypeBuilder<LookAtTarget>& t) {
    RF_FIELDS(t, target, index);
}

RF_COMPONENT(LookAtTarget)

}  // namespace rf
