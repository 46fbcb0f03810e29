// An aileron, elevator or rudder that follows the stick. It turns about its own x axis (the hinge;
// the trailing edge lies towards -z, so a positive angle lifts it) from the rotation it started
// with, by `deflection`.x degrees at full stick right plus `deflection`.y at full stick up,
// easing there at `rate` per second of game time: it stands still while the game is paused, and
// once the mission has failed it keeps where it was.
#pragma once
#include "platform/core/engine.h"

namespace rf {

class ControlSurface : public Component {
  public:
    Vec2 deflection{0};
    float rate = 12;
    float angle = 0;  // the present deflection, degrees

    void on_start() override;
    void on_frame() override;
    static void bind(TypeBuilder<ControlSurface>& t);

  private:
    Quat rest_{1, 0, 0, 0};
};

}  // namespace rf
