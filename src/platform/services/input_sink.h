// Where a back end delivers raw input: touches, mouse, keys, tilt and focus.
#pragma once
#include <string_view>

#include "platform/core/math.h"

namespace rf {

enum class TouchPhase { began, moved, stationary, ended, cancelled };

// Positions are pixels with the origin at the lower-left corner of the window, y up.
class InputSink {
  public:
    virtual ~InputSink() = default;
    // Finger 0 is the mouse; real touches use 1 and up.
    virtual void touch(int finger_id, TouchPhase phase, Vec2 position) = 0;
    // Button 0 left, 1 right, 2 middle.
    virtual void mouse_button(int button, bool down, Vec2 position) = 0;
    virtual void mouse_move(Vec2 position) = 0;
    // Lower-case key names: "escape", "space", "f11", "a", "left shift".
    virtual void key(std::string_view name, bool down) = 0;
    // Device acceleration in g; lying face up on a table reads (0, 0, -1).
    virtual void acceleration(Vec3 g) = 0;
    virtual void focus(bool has_focus) = 0;
    // Game pads, through SDL's game-controller names: axes "leftx", "lefty", "rightx", "righty" in
    // -1..1 (y down), "lefttrigger", "righttrigger" in 0..1; buttons arrive as keys named "pad a",
    // "pad b", "pad start", "pad dpup", ... A pad plugged in or out is `pad_connected`.
    virtual void pad_axis(std::string_view name, float value) = 0;
    virtual void pad_connected(bool connected) = 0;
};

// Takes no input (off-screen windows, tests).
class NullInputSink final : public InputSink {
  public:
    void touch(int, TouchPhase, Vec2) override {}
    void mouse_button(int, bool, Vec2) override {}
    void mouse_move(Vec2) override {}
    void key(std::string_view, bool) override {}
    void acceleration(Vec3) override {}
    void focus(bool) override {}
    void pad_axis(std::string_view, float) override {}
    void pad_connected(bool) override {}
};

}  // namespace rf
