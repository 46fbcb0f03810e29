/*
 * Turns touches on a screen handle into a steering vector that all handles share through a static.
 * The start step fixes the rest square and the travel limits; each frame then latches a finger,
 * moves the handle within those limits and divides its shift by the allowed travel. Keys and pad
 * step in while no finger is latched, and dead zone and rounding come last.
 */
#include "aircraft/aircraft_handle.h"

#include <algorithm>
#include <cmath>

#include "aircraft/control_input.h"
#include "aircraft/control_settings.h"
#include "aircraft/heli_controller.h"
#include "platform/render/render.h"
#include "platform/services/input.h"
#include "platform/services/prefs_service.h"

namespace rf {

void Aircraft_Handle::on_create() {
    instance = this;
}

// A joystick that comes or goes (a scene change, a stick shown later) makes the list stale.
void Aircraft_Handle::on_enable() {
    enumeratedJoysticks = false;
}

void Aircraft_Handle::on_disable() {
    enumeratedJoysticks = false;
}

void Aircraft_Handle::on_start() {
    joy_Texture = TextureRef::load("tex:handle");
    gui = object().get_component<GuiTexture>();
    gui->pixel_inset = rest_rect();
    defaultRect = gui->pixel_inset;
    if (touchPad) {
        if (gui->texture) touchZone = defaultRect;
        return;
    }
    // With a 150 pixel square and maximumOffset 0.5 the travel is 75 pixels either way. on_frame
    // divides by it, so it must not be zero.
    guiTouchOffset = Vec2(defaultRect.width * maximumOffset, defaultRect.height * maximumOffset);
    guiCenter = Vec2(defaultRect.x, defaultRect.y) + guiTouchOffset;
    guiBoundary.min = Vec2(defaultRect.x, defaultRect.y) - guiTouchOffset;
    guiBoundary.max = Vec2(defaultRect.x, defaultRect.y) + guiTouchOffset;
}

void Aircraft_Handle::on_frame() {
    // position still holds the previous result here. Clearing the flag makes the hint go away
    // once, at the first pull below -0.2.
    if (istutoriallevel && isjoystickanionce && position.y < -0.2f) {
        HeliController::Instance()->joystick_anim->set_active(false);
        isjoystickanionce = false;
    }
    // The flag is shared, so the first handle to run after it is cleared rebuilds the list for
    // all.
    if (!enumeratedJoysticks) {
        joysticks.clear();
        engine().for_each_object([&](SceneObject& o) {
            // The child search can also return handles of objects further down; the identity test
            // keeps any handle from being listed twice.
            if (o.active_in_hierarchy())
                for (auto* j : o.get_components_in_children<Aircraft_Handle>(false))
                    if (&j->object() == &o) joysticks.emplace_back(j);
            return true;
        });
        enumeratedJoysticks = true;
    }
    const auto& touches = engine().service<Input>().touches();
    if (touches.empty()) {
        ResetJoystick();
    } else {
        for (const Touch& touch : touches) {
            // At the default maximumOffset of 0.5 this centres the handle under the finger: a
            // touch at x 300 with a travel of 75 puts its left edge at 225.
            const Vec2 point = touch.position - guiTouchOffset;
            const bool hit = touchPad ? touchZone.contains(touch.position) : gui->hit_test(touch.position);
            // The touch phase is not looked at, so a finger sliding onto the handle latches too,
            // and a second finger takes over from the first.
            if (hit && (lastFingerId == -1 || lastFingerId != touch.finger_id)) {
                if (touchPad) gui->color.a = touchPadPressed;
                lastFingerId = touch.finger_id;
                for (auto& other : joysticks)
                    if (other && other.get() != this) other->LatchedFinger(touch.finger_id);
            }
            if (lastFingerId == touch.finger_id) {
                if (!touchPad) {
                    Rect r = gui->pixel_inset;
                    r.x = std::clamp(point.x, guiBoundary.min.x, guiBoundary.max.x);
                    r.y = std::clamp(point.y, guiBoundary.min.y, guiBoundary.max.y);
                    gui->pixel_inset = r;
                }
                if (touch.phase == TouchPhase::ended || touch.phase == TouchPhase::cancelled) ResetJoystick();
            }
        }
    }
    if (!touchPad) {
        const Rect& r = gui->pixel_inset;
        // Equals the shift from rest over the travel: rest x 780, handle at 817.5 and travel 75
        // give 0.5.
        position.x = (r.x + guiTouchOffset.x - guiCenter.x) / guiTouchOffset.x;
        position.y = (r.y + guiTouchOffset.y - guiCenter.y) / guiTouchOffset.y;
    }
    // The keys steer through the same output while no finger holds the stick.
    if (lastFingerId == -1) {
        const Vec2 keys = ControlInput::frame(engine()).stick;
        if (keys != Vec2(0)) position = keys;
    }
    position.x = shape_axis(position.x, deadZone.x, roundHorizontal);
    position.y = shape_axis(position.y, deadZone.y, roundVertical);
}

// A square of 15 % of the width whose right edge lies at 93 % of it; a handle grown to its physical
// minimum grows to the left, keeping that edge.
Rect Aircraft_Handle::rest_rect() const {
    const Screen& screen = engine().service<Screen>();
    const float w = float(screen.width()), h = float(screen.height());
    const float side = 0.15f * w, minimum = screen.pixels_for_mm(minimumMillimetres);
    // The left-handed layout mirrors the rest place about the screen's middle; a stick grown to its
    // minimum size grows away from the screen's edge.
    const bool left = ControlSettings::load(engine().service<Prefs>()).stick_left;
    // At a width of 1000 the square is 150 wide and starts at 780, or at 70 on the left. A minimum
    // of 200 spans 730 to 930, or 70 to 270.
    if (minimum <= side) return {(left ? 0.07f : 0.78f) * w, 0.11f * h, side, side};
    return {left ? 0.07f * w : 0.93f * w - minimum, 0.11f * h, minimum, minimum};
}

float Aircraft_Handle::shape_axis(float raw, float dead, bool round) const {
    if (std::abs(raw) < dead) return 0;
    // Without normalize the raw value passes unchanged beyond the dead zone and rounding is
    // skipped.
    if (!normalize) return raw;
    // Stretches the remaining travel back to 0..1: raw 0.6 with dead 0.2 gives 0.5. dead must stay
    // below 1.
    float v = (raw < 0 ? -1.0f : 1.0f) * (std::abs(raw) - dead) / (1 - dead);
    return round ? RoundPosition(v) : v;
}

// Zeroes the shared position as well, not just this handle's own state.
void Aircraft_Handle::ResetJoystick() {
    gui->texture = joy_Texture;
    gui->pixel_inset = defaultRect;
    lastFingerId = -1;
    position = Vec2(0);
    if (touchPad) gui->color.a = touchPadReleased;
}

void Aircraft_Handle::LatchedFinger(int32_t fingerId) {
    if (lastFingerId == fingerId) ResetJoystick();
}

float Aircraft_Handle::RoundPosition(float value) const {
    if (value > 0 && value > roundThreshold) return 1;
    if (value < 0 && value < -roundThreshold) return -1;
    return 0;
}

void Aircraft_Handle::Disable() {
    object().set_active(false);
    enumeratedJoysticks = false;
}

void Aircraft_Handle::bind(TypeBuilder<Aircraft_Handle>& t) {
    RF_STATICS(t, instance, joysticks, enumeratedJoysticks, position);
    RF_FIELDS(t, touchPad, touchPadPressed, touchPadReleased, touchZone, maximumOffset, minimumMillimetres,
              deadZone, normalize, roundVertical, roundHorizontal, roundThreshold, lastFingerId, gui,
              defaultRect, guiTouchOffset, guiCenter, isjoystickanionce, istutoriallevel);
    RF_METHODS(t, ResetJoystick, LatchedFinger, Disable);
}
RF_COMPONENT(Aircraft_Handle)

}  // namespace rf
