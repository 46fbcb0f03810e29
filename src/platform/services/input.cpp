// Latches queued input events into the per-frame state at the frame start.
#include "platform/services/input.h"

#include <algorithm>
#include <utility>

#include "platform/core/engine.h"

namespace rf {

void Input::touch(int finger_id, TouchPhase phase, Vec2 position) {
    queued_.touches.push_back({finger_id, phase, position});
}

void Input::mouse_button(int button, bool down, Vec2 position) {
    // The event carries its own position, so a click lands in the right place even without a
    // mouse_move before it.
    queued_.mouse = position;
    queued_.buttons.emplace_back(button, down);
}

void Input::mouse_move(Vec2 position) {
    // Only the latest position is kept; begin_frame works out the whole frame's movement from it.
    queued_.mouse = position;
}

void Input::key(std::string_view name, bool down) {
    queued_.keys.emplace_back(std::string(name), down);
}

void Input::focus(bool has_focus) {
    // Gaining focus changes nothing. Losing it queues a release for what was down at the last
    // frame start, so the game sees ordinary ended touches and key and button releases at the next
    // one.
    if (has_focus) return;
    queued_.focus_lost = true;
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::ended && t.phase != TouchPhase::cancelled)
            queued_.touches.push_back({t.finger_id, TouchPhase::ended, t.position});
    for (int b = 0; b < 3; ++b)
        if (held_[size_t(b)]) queued_.buttons.emplace_back(b, false);
    for (const std::string& k : keys_held_) queued_.keys.emplace_back(k, false);
}

void Input::pad_axis(std::string_view name, float value) {
    queued_.axes[std::string(name)] = std::clamp(value, -1.0f, 1.0f);
}

void Input::pad_connected(bool connected) {
    // Held at zero, so a surplus disconnect can't make a later connect go uncounted.
    pads_ = std::max(pads_ + (connected ? 1 : -1), 0);
    if (pads_ > 0) return;
    // The last pad is gone: nothing it held stays held.
    for (auto& [name, value] : queued_.axes) value = 0;
    // rfind with position 0 tests for a prefix, so only pad buttons are released and keyboard keys
    // stay held.
    for (const std::string& k : keys_held_)
        if (k.rfind("pad ", 0) == 0) queued_.keys.emplace_back(k, false);
}

float Input::pad_axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::begin_frame() {
    // Comes before anything is read from the queue, so events the tap puts in drive the whole
    // frame.
    if (tap_) tap_->latch(queued_);
    // Most frames see no finger at all.
    if (!touches_.empty() || !deferred_.empty() || !queued_.touches.empty()) {
        // Touches that ended last frame are gone; the rest carry on as stationary unless moved.
        std::erase_if(touches_, [](const Touch& t) {
            return t.phase == TouchPhase::ended || t.phase == TouchPhase::cancelled;
        });
        for (Touch& t : touches_) {
            t.phase = TouchPhase::stationary;
            t.delta = Vec2(0);
        }
        // Deferred events are older, so they go ahead of the new ones. The list must be empty
        // before the loop, which may defer events again.
        std::vector<TouchEvent> events = std::move(deferred_);
        deferred_.clear();
        events.insert(events.end(), queued_.touches.begin(), queued_.touches.end());
        for (const TouchEvent& e : events) {
            auto it = std::find_if(touches_.begin(), touches_.end(),
                                   [&](const Touch& t) { return t.finger_id == e.finger; });
            bool ending = e.phase == TouchPhase::ended || e.phase == TouchPhase::cancelled;
            if (it == touches_.end()) {
                // Any event but an end starts a touch for an unknown finger, even a move. An end
                // for one is dropped.
                if (!ending) touches_.push_back({e.finger, e.position, Vec2(0), TouchPhase::began, 1});
                continue;
            }
            const bool ended_now = it->phase == TouchPhase::ended || it->phase == TouchPhase::cancelled;
            // Every touch is seen down for at least one frame, and an ended one up for one frame: a
            // finger's events after its end (a new press) wait for the next frame.
            if ((ending && it->phase == TouchPhase::began) || ended_now) {
                // A press and release queued together show as began this frame and ended the next;
                // the touch is removed the frame after.
                deferred_.push_back(e);
                continue;
            }
            // Adds up over several events: moves from x 10 to 13 and then to 18 give a delta of 8.
            it->delta += e.position - it->position;
            it->position = e.position;
            if (ending)
                it->phase = e.phase;
            else if (it->phase != TouchPhase::began && it->delta != Vec2(0))
                it->phase = TouchPhase::moved;
        }
        queued_.touches.clear();
    }

    pressed_ = {};
    released_ = {};
    for (auto [button, down] : queued_.buttons) {
        if (button < 0 || button >= 3) continue;
        size_t b = size_t(button);
        // held_ is updated after each event, so a press and release in one frame set both flags
        // and leave the button up, while a repeated press sets nothing.
        if (down && !held_[b]) pressed_[b] = true;
        if (!down && held_[b]) released_[b] = true;
        held_[b] = down;
    }
    queued_.buttons.clear();
    mouse_delta_ = queued_.mouse - mouse_;
    mouse_ = queued_.mouse;

    if (!went_down_.empty()) went_down_.clear();
    if (!went_up_.empty()) went_up_.clear();
    for (auto& [name, down] : queued_.keys) {
        // Both tests must come before keys_held_ changes. A repeated down for a held key isn't a
        // new press.
        if (down && !keys_held_.count(name)) went_down_.insert(name);
        if (!down && keys_held_.count(name)) went_up_.insert(name);
        if (down)
            keys_held_.insert(name);
        else
            keys_held_.erase(name);
    }
    queued_.keys.clear();
    // Acceleration, like the mouse position and axes, is a level: it is copied and stays in the
    // queue until a new value arrives.
    acceleration_ = queued_.acceleration;
    focus_lost_ = std::exchange(queued_.focus_lost, false);
    // Copies the map only when something changed.
    if (axes_ != queued_.axes) axes_ = queued_.axes;
}

float Input::axis(std::string_view name) const {
    auto held = [&](const char* k) { return keys_held_.count(k) ? 1.0f : 0.0f; };
    if (name == "Mouse X") return mouse_delta_.x * 0.1f;
    if (name == "Mouse Y") return mouse_delta_.y * 0.1f;
    // Opposite keys cancel out, and "right" with "d" adds up to 2, which the clamp brings back to
    // 1.
    if (name == "Horizontal")
        return std::clamp(held("right") + held("d") - held("left") - held("a"), -1.0f, 1.0f);
    if (name == "Vertical") return std::clamp(held("up") + held("w") - held("down") - held("s"), -1.0f, 1.0f);
    return 0;
}

void Input::app_reset() {
    const Vec2 mouse = queued_.mouse;  // the pointer stays where it is
    // Without restoring the position, the next frame would report a jump of the mouse to the
    // origin. The pad count and the tap are left alone.
    queued_ = {};
    queued_.mouse = mouse;
    deferred_.clear();
    touches_.clear();
    pressed_ = released_ = held_ = {};
    mouse_delta_ = Vec2(0);
    went_down_.clear();
    went_up_.clear();
    keys_held_.clear();
    acceleration_ = Vec3(0, 0, -1);
    focus_lost_ = false;
    axes_.clear();
    rumble_ = {0.0f, 0.0};
}

InputEvents Input::take_queued() {
    InputEvents taken = std::move(queued_);
    queued_ = {};
    // Levels go back into the queue; otherwise the next frame start would see the mouse jump and
    // the axes vanish.
    queued_.mouse = taken.mouse;
    queued_.acceleration = taken.acceleration;
    queued_.axes = taken.axes;
    return taken;
}

void Input::place_mouse(Vec2 position) {
    // Both positions are set, so the next frame start finds no difference between them.
    mouse_ = queued_.mouse = position;
    mouse_delta_ = Vec2(0);
}

RF_SERVICE(Input, 0)

}  // namespace rf
