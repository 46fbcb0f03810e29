// A simple flight model for the objective levels: constant cruise speed, heading and pitch from the
// on-screen controls or the arrow keys, flying only while the level is being played.
#pragma once
#include "objective/game_controller_script.h"

namespace rf {

class ObjectiveFlight : public Component {
  public:
    Ref<GameControllerScript> controller;
    float speed = 30;      // units per second
    float turnRate = 60;   // degrees of heading per second at full stick
    float maxPitch = 30;   // degrees, nose up or down
    float pitchRate = 45;  // degrees per second towards the stick's pitch
    float maxBank = 35;    // degrees, shown while turning
    float ceiling = 220;   // highest altitude, world units

    float heading = 0;  // degrees
    float pitch = 0;    // degrees, negative raises the nose

    void on_start() override;
    void on_fixed_step() override;
    static void bind(TypeBuilder<ObjectiveFlight>& t);
};

}  // namespace rf
