// Chase camera placement; heading only, so banking and pitching do not swing the view.
#include "objective/objective_chase.h"

#include <cmath>

namespace rf {

void ObjectiveChase::on_late_frame() {
    GameControllerScript* script = controller.get();
    SceneObject* vehicle = script ? script->playerRef.get() : nullptr;
    if (!vehicle) return;
    const Transform& target = vehicle->transform();
    const float heading = glm::radians(target.euler().y);
    const Vec3 ahead(std::sin(heading), 0, std::cos(heading));
    const Vec3 p = target.position();
    transform().set_position(p - ahead * distance + Vec3(0, height, 0));
    transform().look_at(p + ahead * lookAhead);
}

void ObjectiveChase::bind(TypeBuilder<ObjectiveChase>& t) {
    RF_FIELDS(t, controller, distance, height, lookAhead);
}

RF_COMPONENT(ObjectiveChase)

}  // namespace rf
