/*
 * Flies the aircraft by sending touches to the on-screen controls, so its flying goes through the
 * input service like a player's. Each enabled frame taps Skip if it is there; otherwise it picks a
 * target, turns the direction to it into stick and throttle positions, and taps Boost when its
 * state should change. Two flags remember which fingers are down, so a hold begins once, then
 * moves, until release_all ends it.
 */
#include "bots/autopilot.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/console/console_commands.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/services/input.h"
#include "platform/ui/canvas.h"

namespace rf {
namespace {
// Distinct finger numbers let throttle, stick and a tap overlap without one ending another.
constexpr int k_throttle_finger = 6;
constexpr int k_stick_finger = 5;
constexpr int k_tap_finger = 7;

// The number in a name ("Ring12" -> 12), or a large number when there is none.
int order_of(const std::string& name) {
    int n = 0;
    bool digits = false;
    for (char ch : name)
        if (std::isdigit(static_cast<unsigned char>(ch))) {
            n = n * 10 + (ch - '0');
            digits = true;
        }
    // Names without digits sort after rings numbered below 1000.
    return digits ? n : 1000;
}

Vec2 screen_center(SceneObject& o) {
    auto* r = o.get_component<UiRect>();
    return r ? r->rect().center() : Vec2(0);
}
}  // namespace

void Autopilot::set_enabled(bool on) {
    // Fingers are lifted only on the change from on to off; otherwise the controls would stay
    // held.
    if (enabled_ && !on) release_all();
    enabled_ = on;
}

void Autopilot::app_reset() {
    enabled_ = false;
    throttle_down_ = stick_down_ = false;
    tap_cooldown_ = 0;
    target_name_.clear();
}

void Autopilot::release_all() {
    Input& input = engine_.service<Input>();
    if (throttle_down_) input.touch(k_throttle_finger, TouchPhase::ended, {0, 0});
    if (stick_down_) input.touch(k_stick_finger, TouchPhase::ended, {0, 0});
    throttle_down_ = stick_down_ = false;
}

// Press and release go out together at the widget's centre. The cooldown is shared, so a tap on
// one widget also holds back taps on others for the next frames.
void Autopilot::tap(SceneObject& widget, int finger) {
    if (tap_cooldown_ > 0) return;
    Input& input = engine_.service<Input>();
    Vec2 p = screen_center(widget);
    input.touch(finger, TouchPhase::began, p);
    input.touch(finger, TouchPhase::ended, p);
    tap_cooldown_ = 10;
}

void Autopilot::hold_throttle(float value) {
    SceneObject* throttle = engine_.find("Throttle");
    if (!throttle) return;
    Rect r = throttle->get_component<UiRect>()->rect();
    // Press in the middle, then drag; past either end the slider stays at its limit.
    float v = std::clamp(value, 0.0f, 1.0f);
    // For a track at y 100 with height 200, 0.6 gives 220, 0 gives 80 and 1 gives 320. The first
    // call only presses the centre; the value takes effect from the next call.
    float y = v <= 0 ? r.y - 20 : v >= 1 ? r.y + r.height + 20 : r.y + r.height * v;
    Input& input = engine_.service<Input>();
    if (!throttle_down_)
        input.touch(k_throttle_finger, TouchPhase::began, r.center());
    else
        input.touch(k_throttle_finger, TouchPhase::moved, {r.x + r.width * 0.5f, y});
    throttle_down_ = true;
}

void Autopilot::steer(Vec2 stick) {
    SceneObject* joystick = engine_.find("Joystick");
    if (!joystick) return;
    const Screen& screen = engine_.service<Screen>();
    const float w = float(screen.width()), h = float(screen.height());
    // The handle rests at (0.78 W, 0.11 H) with a side of 0.15 W and travels half its size.
    Vec2 centre{0.78f * w + 0.075f * w, 0.11f * h + 0.075f * w};
    // On a 1280 by 720 screen the centre is (1094.4, 175.2) and full right is x 1190.4.
    Vec2 p = centre + glm::clamp(stick, Vec2(-1), Vec2(1)) * (0.075f * w);
    engine_.service<Input>().touch(k_stick_finger, stick_down_ ? TouchPhase::moved : TouchPhase::began,
                                   stick_down_ ? p : centre);
    stick_down_ = true;
}

SceneObject* Autopilot::choose_target(SceneObject& aircraft) {
    SceneObject* pad = engine_.find_with_tag("landstay");
    SceneObject* best = nullptr;
    // The lowest number wins; on a tie the ring found first stays.
    for (SceneObject* ring : engine_.find_all_with_tag("coin"))
        if (!ring->pending_destroy() && (!best || order_of(ring->name()) < order_of(best->name())))
            best = ring;
    // The pad comes between the rings on either side of it.
    if (pad && best) {
        Vec3 a = aircraft.transform().position(), p = pad->transform().position(),
             r = best->transform().position();
        // With the aircraft at 0, the pad at 100 and the ring at 250 on one line, 100 < 310 and
        // 150 < 250 choose the pad. From 120 the ring is only 130 away, less than its 150 from the
        // pad, so the ring is chosen.
        if (glm::length(p - a) < glm::length(r - a) + 60 && glm::length(r - p) < glm::length(r - a))
            best = pad;
    }
    if (best && best->name() == "GateRing")
        if (SceneObject* approach = engine_.find("LandingTrigger")) best = approach;
    return best;
}

void Autopilot::end_frame() {
    // F2 hands the aircraft to the autopilot and back, so a player can watch a mission flown.
    if (engine_.service<Input>().key_down("f2")) set_enabled(!enabled_);
    if (!enabled_) return;
    if (tap_cooldown_ > 0) --tap_cooldown_;
    if (SceneObject* skip = engine_.find("Skip")) {
        tap(*skip, k_tap_finger);
        return;
    }
    SceneObject* throttle = engine_.find("Throttle");
    const TypeInfo* heli_type = TypeRegistry::instance().find("HeliController");
    Component* heli = heli_type ? engine_.find_component(*heli_type) : nullptr;
    // Without controls or an active aircraft the fingers are lifted, so the next flight starts
    // with a fresh press.
    if (!throttle || !heli || !heli->active_and_enabled()) {
        release_all();
        return;
    }
    SceneObject& aircraft = heli->object();
    SceneObject* target = choose_target(aircraft);
    target_name_ = target ? target->name() : "";
    if (!target) {
        hold_throttle(0.6f);
        steer({0, 0});
        return;
    }
    const Vec3 at = aircraft.transform().position();
    Vec3 goal = target->transform().position();
    const bool pad = target->tag() == "landstay";
    const Vec3 to = goal - at;
    const float flat = std::hypot(to.x, to.z);
    const float heading = aircraft.transform().euler().y;
    // Heading 0 points along +z and 90 along +x, hence x before z.
    const float wanted = std::atan2(to.x, to.z) * k_rad_to_deg;
    const float error = delta_angle(heading, wanted);
    // Pitch: the stick's y times 36 degrees is the pitch it settles at; negative raises the nose.
    float climb = -std::atan2(to.y, std::max(flat, 1.0f)) * k_rad_to_deg;
    // Below height 70 the nose goes at least 20 degrees up, wherever the target is; min does this
    // because up is negative.
    if (at.y < 70) climb = std::min(climb, -20.0f);
    const float pitch = aircraft.transform().local_euler().x;
    // A heading error of 10 gives half stick, 20 or more full. The second pitch term fades to zero
    // as the nose reaches the wanted angle.
    Vec2 stick{std::clamp(error / 20.0f, -1.0f, 1.0f),
               std::clamp(climb / 36.0f + delta_angle(pitch, climb) / 90.0f, -1.0f, 1.0f)};
    steer(stick);

    float throttle_value = 1;
    if (pad && flat < 70) throttle_value = 0;  // stop inside the pad zone and wait for "Fly Now"
    // Slows for sharp turns; min keeps the 0 set for the pad.
    if (std::abs(error) > 60) throttle_value = std::min(throttle_value, 0.7f);
    hold_throttle(throttle_value);

    if (SceneObject* boost = engine_.find("Boost")) {
        SceneObject* xx = engine_.find("XX");
        bool boosting = xx != nullptr;
        bool want = !pad && flat > 160 && std::abs(error) < 12;
        // Comparing states each frame means a tap swallowed by the cooldown is tried again later.
        if (boosting != want) tap(*boost, k_tap_finger);
    }
}

namespace {
ConsoleReply autopilot_command(Engine& engine, const std::vector<std::string>& args) {
    // The count is tested first, so args[0] is not read from an empty list.
    if (args.size() != 1 || (args[0] != "on" && args[0] != "off"))
        return ConsoleReply::fail("autopilot: expected on or off");
    engine.service<Autopilot>().set_enabled(args[0] == "on");
    return ConsoleReply::done();
}
}  // namespace

RF_SERVICE(Autopilot, 90)
RF_CONSOLE_COMMAND("autopilot", "autopilot on|off", autopilot_command)

}  // namespace rf
