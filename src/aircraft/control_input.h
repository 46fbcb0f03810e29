// The one place where keyboard keys and game pads become flight commands (the stick with its ramp, throttle,
// boost, hold, pause, camera, help, tilt re-centre). Read once a frame; every consumer sees the same values,
// so a recording can hook this single point.
#pragma once
#include <cstdint>

#include "platform/core/math.h"

namespace rf {

class Engine;

struct FlightCommands {
    // Steering as the on-screen stick gives it: x right, y up (nose down), each -1..1; the keys' share
    // is ramped, the pad's left stick is taken as it is (the stronger of the two per axis).
    Vec2 stick{0};
    Vec2 keys_stick{0};
    // Throttle change asked for, -1..1: the throttle keys, or the right trigger less the left one.
    float throttle = 0;
    bool boost = false;         // toggle boost: went down this frame
    bool hold = false;          // slow down: held
    bool hold_changed = false;  // the hold key went down or up this frame
    bool pause = false;         // as the back key
    bool camera = false;        // next camera
    bool help = false;          // show or hide the key help
    bool recentre = false;      // take the tilt rest pose now
};

class ControlInput {
  public:
    // Full deflection is reached in 1 / ramp_up seconds and let go in 1 / ramp_down.
    static constexpr float ramp_up = 3, ramp_down = 6;
    // Throttle change per second while a throttle key is held.
    static constexpr float throttle_rate = 0.5f;

    // This frame's commands; computed at the first call in a frame.
    static const FlightCommands& frame(Engine& engine);
    // Drops the ramp state (a fresh app start).
    static void reset();

  private:
    static inline FlightCommands commands_;
    static inline uint64_t frame_ = 0;
    static inline const Engine* engine_ = nullptr;
};

}  // namespace rf
