// A bot that flies the current mission through the real controls: it holds a finger on the
// throttle slider and on the joystick handle, taps boost and skip, and steers at the next ring,
// pad or landing approach that the level layout holds. It only reads the scene and feeds input.
#pragma once
#include <string>

#include "platform/core/math.h"
#include "platform/core/service.h"

namespace rf {

class SceneObject;

class Autopilot : public Service {
  public:
    explicit Autopilot(Engine& engine) : Service(engine) {}

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    // What it steers at now ("Ring3", "PadZone", ...), for logs and tests.
    const std::string& target_name() const { return target_name_; }

    // Runs after each frame, queueing input for the next one.
    void end_frame() override;
    void app_reset() override;

  private:
    SceneObject* choose_target(SceneObject& aircraft);
    void hold_throttle(float value);
    void steer(Vec2 stick);
    void release_all();
    void tap(SceneObject& widget, int finger);

    bool enabled_ = false;
    bool throttle_down_ = false;
    bool stick_down_ = false;
    int tap_cooldown_ = 0;
    std::string target_name_;
};

}  // namespace rf
