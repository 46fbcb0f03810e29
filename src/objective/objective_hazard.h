// A hazard of an objective level (water, rock, a no-fly wall): touching it in play loses the level.
#pragma once
#include "objective/game_controller_script.h"
#include "platform/physics/physics.h"

namespace rf {

class ObjectiveHazard : public Component {
  public:
    Ref<GameControllerScript> controller;

    void on_trigger_begin(Collider& other) override { hit(other); }
    void on_contact_begin(Contact& contact) override;
    static void bind(TypeBuilder<ObjectiveHazard>& t);

  private:
    void hit(const Collider& other);
};

}  // namespace rf
