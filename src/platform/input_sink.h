// What a platform back end feeds into the engine's input between frames.
#pragma once
#include <string_view>

#include "platform/math.h"

namespace rf {

enum class TouchPhase { began, moved, stationary, ended, cancelled };

class InputSink {
  public:
    virtual ~InputSink() = default;
    // Pixels, origin at the lower-left corner of the screen.
    virtual void touch(int finger_id, TouchPhase phase, Vec2 position) = 0;
    // Buttons: 0 left, 1 right, 2 middle.
    virtual void mouse_button(int button, bool down, Vec2 position) = 0;
    virtual void mouse_move(Vec2 position) = 0;
    // Key names in lower case: "escape", "space", "f11", "a", ...
    virtual void key(std::string_view name, bool down) = 0;
    // In units of the Earth's gravity, device axes.
    virtual void acceleration(Vec3 g) = 0;
    virtual void focus(bool has_focus) = 0;
};

}  // namespace rf
