/*
 * Each late frame picks a target, shows or hides the arrow and readout, and in play turns this
 * object and writes the distance. The order of the goal's gates list is the course order; a passed
 * gate drops out because ObjectiveGate deactivates it.
 */
#include "objective/objective_pointer.h"

#include <cmath>

#include "objective/objective_goal.h"

namespace rf {

SceneObject* ObjectivePointer::target() const {
    const ObjectiveGoal* goal = engine().find_component<ObjectiveGoal>();
    if (!goal) return nullptr;
    for (const Ref<SceneObject>& gate : goal->gates)
        if (gate && gate->active_self()) return gate.get();
    return &goal->object();
}

void ObjectivePointer::on_late_frame() {
    const GameControllerScript* script = controller.get();
    SceneObject* vehicle = script ? script->playerRef.get() : nullptr;
    SceneObject* goal = target();
    const bool playing = vehicle && goal && script->currentState == GameControllerScript::isGamePlay;
    // This comes before the early return, so pausing or finishing also hides both.
    if (SceneObject* a = arrow.get()) a->set_active(playing);
    if (Text* label = distanceText.get()) label->object().set_active(playing);
    if (!playing) return;
    const Vec3 to = goal->transform().position();
    transform().look_at(to);
    if (Text* label = distanceText.get())
        label->text =
            std::to_string(long(std::lround(glm::length(to - vehicle->transform().position())))) + " m";
}

void ObjectivePointer::bind(TypeBuilder<ObjectivePointer>& t) {
    RF_FIELDS(t, controller, arrow, distanceText);
}

RF_COMPONENT(ObjectivePointer)

}  // namespace rf
