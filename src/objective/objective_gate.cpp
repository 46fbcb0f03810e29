// Course gates hide when passed, so the goal can count what is left.
#include "objective/objective_gate.h"

#include "objective/objective_player.h"

namespace rf {

void ObjectiveGate::on_trigger_begin(Collider& other) {
    GameControllerScript* script = controller.get();
    if (!is_player(other) || !script || script->currentState != GameControllerScript::isGamePlay) return;
    object().set_active(false);
}

void ObjectiveGate::bind(TypeBuilder<ObjectiveGate>& t) {
    RF_FIELDS(t, controller);
}

RF_COMPONENT(ObjectiveGate)

}  // namespace rf
