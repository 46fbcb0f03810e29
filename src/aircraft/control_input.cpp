// Keyboard and game pad to flight commands, once per frame.
#include "aircraft/control_input.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/services/input.h"

namespace rf {
namespace {
bool held(const Input& in, std::initializer_list<const char*> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return in.key_held(k); });
}
bool down(const Input& in, std::initializer_list<const char*> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return in.key_down(k); });
}

float ramp(float value, float target, float dt) {
    const bool letting_go = std::abs(target) < std::abs(value) || target * value < 0;
    const float step = (letting_go ? ControlInput::ramp_down : ControlInput::ramp_up) * dt;
    return value + std::clamp(target - value, -step, step);
}

// Pads rest a little off centre: the first tenth of the travel is noise.
float pad_stick(float v) {
    constexpr float noise = 0.1f;
    return std::abs(v) < noise ? 0 : std::copysign((std::abs(v) - noise) / (1 - noise), v);
}

float stronger(float a, float b) {
    return std::abs(b) > std::abs(a) ? b : a;
}

// Engines come and go in tests; a new one starts without the last one's ramp.
[[maybe_unused]] const bool registered = (TypeRegistry::instance().add_reset(&ControlInput::reset), true);
}  // namespace

const FlightCommands& ControlInput::frame(Engine& engine) {
    const uint64_t now = engine.clock().frame_count();
    if (engine_ == &engine && frame_ == now) return commands_;
    if (engine_ != &engine) reset();
    engine_ = &engine;
    frame_ = now;
    const Input& in = engine.service<Input>();
    // Real time, so the ramp does not stand still in a slowed or paused game.
    const float dt = float(engine.clock().unscaled_delta_time());
    const Vec2 target{float(held(in, {"right", "d"})) - float(held(in, {"left", "a"})),
                      float(held(in, {"up", "w"})) - float(held(in, {"down", "s"}))};
    FlightCommands& c = commands_;
    c.keys_stick = {ramp(c.keys_stick.x, target.x, dt), ramp(c.keys_stick.y, target.y, dt)};
    // The pad's stick is analogue already: no ramp; pad y grows downwards.
    const Vec2 pad{pad_stick(in.pad_axis("leftx")), -pad_stick(in.pad_axis("lefty"))};
    c.stick = {stronger(c.keys_stick.x, pad.x), stronger(c.keys_stick.y, pad.y)};
    c.throttle = std::clamp(float(held(in, {"e", "left shift"})) - float(held(in, {"q", "left ctrl"})) +
                                in.pad_axis("righttrigger") - in.pad_axis("lefttrigger"),
                            -1.0f, 1.0f);
    c.boost = down(in, {"space", "pad y"});
    c.hold_changed = down(in, {"x", "pad x"}) || in.key_up("x") || in.key_up("pad x");
    c.hold = held(in, {"x", "pad x"});
    c.pause = down(in, {"p", "pad start"});
    c.camera = down(in, {"c", "pad rightshoulder"});
    c.help = down(in, {"f1", "pad back"});
    c.recentre = down(in, {"t", "pad leftshoulder"});
    return c;
}

void ControlInput::reset() {
    commands_ = {};
    frame_ = 0;
    engine_ = nullptr;
}

}  // namespace rf
