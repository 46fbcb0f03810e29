// The raw input queued between two frames, as the input service latches it at the frame start,
// and the tap that may read or replace it there (recording and replaying runs).
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/input_sink.h"

namespace rf {

// A new field is copied in Replays' copy_events too.
struct InputEvents {
    struct TouchEvent {
        int finger;
        TouchPhase phase;
        Vec2 position;
        bool operator==(const TouchEvent&) const = default;
    };
    std::vector<TouchEvent> touches;
    std::vector<std::pair<int, bool>> buttons;
    std::vector<std::pair<std::string, bool>> keys;
    // Levels rather than events: the latest mouse position and acceleration.
    Vec2 mouse{0};
    Vec3 acceleration{0, 0, -1};
    // Game pad axes by name, -1..1 (levels as well).
    std::map<std::string, float, std::less<>> axes;
    // The window lost focus or was hidden.
    bool focus_lost = false;

    bool operator==(const InputEvents&) const = default;
};

class InputTap {
  public:
    virtual ~InputTap() = default;
    // Called at every frame start (held frames too) before the events take effect; may replace them.
    virtual void latch(InputEvents& events) = 0;
};

}  // namespace rf
