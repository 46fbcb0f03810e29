// Hazards end the level as lost, once, and only while it is being played.
#include "objective/objective_hazard.h"

#include "objective/objective_player.h"

namespace rf {

void ObjectiveHazard::on_contact_begin(Contact& contact) {
    if (Collider* other = contact.other.get()) hit(*other);
}

void ObjectiveHazard::hit(const Collider& other) {
    GameControllerScript* script = controller.get();
    if (!is_player(other) || !script || script->currentState != GameControllerScript::isGamePlay) return;
    script->gameOver();
}

void ObjectiveHazard::bind(TypeBuilder<ObjectiveHazard>& t) {
    RF_FIELDS(t, controller);
}

RF_COMPONENT(ObjectiveHazard)

}  // namespace rf
