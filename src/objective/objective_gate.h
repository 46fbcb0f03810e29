// A gate of an objective course: it hides itself once the player flies through it in play.
#pragma once
#include "objective/game_controller_script.h"
#include "platform/physics/physics.h"

namespace rf {

class ObjectiveGate : public Component {
  public:
    Ref<GameControllerScript> controller;

    void on_trigger_begin(Collider& other) override;
    static void bind(TypeBuilder<ObjectiveGate>& t);
};

}  // namespace rf
