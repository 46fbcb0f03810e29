// The level's goal: the player reaching this trigger volume, after every gate of the course has
// been passed, clears the level.
#pragma once
#include <vector>

#include "objective/game_controller_script.h"
#include "platform/physics/physics.h"

namespace rf {

class ObjectiveGoal : public Component {
  public:
    Ref<GameControllerScript> controller;
    // Gates that hide themselves when passed; the goal counts once none of them is active.
    std::vector<Ref<SceneObject>> gates;

    // Gates still to pass.
    int remaining_gates() const;
    void on_trigger_begin(Collider& other) override;
    static void bind(TypeBuilder<ObjectiveGoal>& t);
};

}  // namespace rf
