// The goal trigger: a met objective counts as a completed mission for the carousel, then the
// controller clears the level.
#include "objective/objective_goal.h"

#include "objective/objective_player.h"
#include "platform/scene/scenes.h"
#include "platform/services/prefs_service.h"

namespace rf {

int ObjectiveGoal::remaining_gates() const {
    int left = 0;
    for (const Ref<SceneObject>& gate : gates)
        if (gate && gate->active_self()) ++left;
    return left;
}

void ObjectiveGoal::on_trigger_begin(Collider& other) {
    GameControllerScript* script = controller.get();
    if (!is_player(other) || !script || script->currentState != GameControllerScript::isGamePlay) return;
    if (remaining_gates() > 0) return;
    // The carousel opens the next card from "levelUnlock", which only ever rises.
    auto& prefs = engine().service<Prefs>();
    const int32_t scene = engine().service<Scenes>().current_build_index();
    if (prefs.get_int("levelUnlock") < scene) prefs.set_int("levelUnlock", scene);
    script->LevelClear();
}

void ObjectiveGoal::bind(TypeBuilder<ObjectiveGoal>& t) {
    RF_FIELDS(t, controller, gates);
    RF_METHODS(t, remaining_gates);
}

RF_COMPONENT(ObjectiveGoal)

}  // namespace rf
