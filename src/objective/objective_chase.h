// The objective levels' chase camera: follows the vehicle the controller placed, from behind and
// above, late in the frame so it sees where the vehicle moved.
#pragma once
#include "objective/game_controller_script.h"

namespace rf {

class ObjectiveChase : public Component {
  public:
    Ref<GameControllerScript> controller;
    float distance = 18;   // units behind the vehicle
    float height = 5;      // units above it
    float lookAhead = 10;  // units in front of the vehicle that the camera looks at

    void on_late_frame() override;
    static void bind(TypeBuilder<ObjectiveChase>& t);
};

}  // namespace rf
