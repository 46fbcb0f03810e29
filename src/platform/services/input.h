// Input as the game reads it each frame: touches, mouse, keys, named axes, acceleration.
// Back ends and the console feed events between frames; they take effect at the next frame start.
#pragma once
#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/service.h"
#include "platform/services/input_events.h"
#include "platform/services/input_sink.h"

namespace rf {

struct Touch {
    int finger_id = 0;
    Vec2 position{0};  // pixels, origin lower-left
    Vec2 delta{0};
    TouchPhase phase = TouchPhase::began;
    int tap_count = 1;
};

class Input : public Service, public InputSink {
  public:
    explicit Input(Engine& engine) : Service(engine) {}

    // This frame's touches, in the order fingers went down. A touch not ended stays stationary.
    const std::vector<Touch>& touches() const { return touches_; }
    int touch_count() const { return int(touches_.size()); }

    bool mouse_button_down(int button) const { return button >= 0 && button < 3 && pressed_[size_t(button)]; }
    bool mouse_button_up(int button) const { return button >= 0 && button < 3 && released_[size_t(button)]; }
    bool mouse_button_held(int button) const { return button >= 0 && button < 3 && held_[size_t(button)]; }
    Vec2 mouse_position() const { return mouse_; }

    // Most frames no key changes: those answer without a lookup (or a string made).
    bool key_down(std::string_view name) const { return !went_down_.empty() && went_down_.count(name) > 0; }
    bool key_up(std::string_view name) const { return !went_up_.empty() && went_up_.count(name) > 0; }
    bool key_held(std::string_view name) const { return !keys_held_.empty() && keys_held_.count(name) > 0; }
    bool any_key_down() const { return !went_down_.empty(); }
    // The back key (Escape on desktop, B on a game pad).
    bool back_pressed() const { return key_down("escape") || key_down("pad b"); }

    // "Mouse X"/"Mouse Y": mouse movement this frame in pixels scaled by 0.1; "Horizontal"/
    // "Vertical": -1..1 from the arrow keys and a/d, w/s. 0 for unknown names.
    float axis(std::string_view name) const;
    Vec3 acceleration() const { return acceleration_; }
    // A game pad axis (see InputSink::pad_axis); 0 for unknown names and with no pad.
    float pad_axis(std::string_view name) const;
    bool pad_connected() const { return pads_ > 0; }
    // Asks the pad to rumble at a strength 0..1 for that many seconds, where it can.
    void rumble(float strength, double seconds) { rumble_ = {strength, seconds}; }
    // The last rumble asked for, once; strength 0 when none.
    std::pair<float, double> take_rumble() { return std::exchange(rumble_, {0.0f, 0.0}); }
    // The window lost focus or was hidden since the last frame.
    bool focus_lost() const { return focus_lost_; }

    // InputSink: queued for the next frame start.
    void touch(int finger_id, TouchPhase phase, Vec2 position) override;
    void mouse_button(int button, bool down, Vec2 position) override;
    void mouse_move(Vec2 position) override;
    void key(std::string_view name, bool down) override;
    void acceleration(Vec3 g) override { queued_.acceleration = g; }
    void focus(bool has_focus) override;
    void pad_axis(std::string_view name, float value) override;
    void pad_connected(bool connected) override;

    void begin_frame() override;
    void held_frame() override { begin_frame(); }
    void app_reset() override;

    // Sees (and may replace) each frame's queued events; null for none. Survives app resets.
    void set_tap(InputTap* tap) { tap_ = tap; }
    InputTap* tap() const { return tap_; }
    // Hands over what was queued since the last frame start, which then never takes effect (a
    // replay viewer reads its own keys while the recorded input drives the game).
    InputEvents take_queued();
    // Puts the pointer somewhere without a movement (a replay starts where its recording did).
    void place_mouse(Vec2 position);

  private:
    using TouchEvent = InputEvents::TouchEvent;
    InputEvents queued_;
    std::vector<TouchEvent> deferred_;
    InputTap* tap_ = nullptr;
    bool focus_lost_ = false;
    std::map<std::string, float, std::less<>> axes_;
    int pads_ = 0;
    std::pair<float, double> rumble_{0.0f, 0.0};

    std::vector<Touch> touches_;
    std::array<bool, 3> pressed_{}, released_{}, held_{};
    Vec2 mouse_{0}, mouse_delta_{0};
    std::set<std::string, std::less<>> went_down_, went_up_, keys_held_;
    Vec3 acceleration_{0, 0, -1};
};

}  // namespace rf
