// SDL events to InputSink calls.
#include "platform/backend/desktop/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace rf {
namespace {
// Feeds the sink from one entry point, handle(), which sorts events by type into fingers, mouse,
// pads, keys, sensors and focus. Positions are first turned into drawable pixels with y up, so
// resize() has to run before they mean anything. fingers_ and last_position_ share our ids: the
// first finds the id of an SDL finger, the second tells which ids are taken and where a made-up
// release happens. The left mouse button enters last_position_ only, as finger 0. Losing focus
// runs release_all(), after which late finger ups and motions find no entry and are dropped.
constexpr int k_mouse_finger = 0;
constexpr unsigned k_left = 1u << 0;

// Our button numbers: 0 left, 1 right, 2 middle; -1 for the ones we do not report.
int button_index(uint8_t sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

std::string key_name(SDL_Keycode code) {
    std::string name = SDL_GetKeyName(code);
    // tolower is undefined for negative values, and bytes of a non-ASCII key name can be negative
    // as plain char. "Left Shift" becomes "left shift".
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}
}  // namespace

void SdlInput::resize(int window_width, int window_height, int pixel_width, int pixel_height) {
    // At least 1 everywhere: from_window divides by the window size, and clamped needs an upper
    // bound that is not below 0.
    window_width_ = std::max(window_width, 1);
    window_height_ = std::max(window_height, 1);
    pixel_width_ = std::max(pixel_width, 1);
    pixel_height_ = std::max(pixel_height, 1);
}

// Both conversions map the window's edges onto its outermost pixels: top edge -> height - 1, bottom -> 0.
Vec2 SdlInput::from_window(float x, float y) const {
    // With an 800x600 window on a 1600x1200 drawable both scales are 2, so the point (100, 50)
    // becomes (200, 1199 - 100 = 1099).
    float sx = float(pixel_width_) / float(window_width_), sy = float(pixel_height_) / float(window_height_);
    return clamped({x * sx, float(pixel_height_ - 1) - y * sy});
}

Vec2 SdlInput::from_normalized(float x, float y) const {
    return clamped({x * float(pixel_width_ - 1), (1.0f - y) * float(pixel_height_ - 1)});
}

Vec2 SdlInput::clamped(Vec2 p) const {
    return {std::clamp(p.x, 0.0f, float(pixel_width_ - 1)), std::clamp(p.y, 0.0f, float(pixel_height_ - 1))};
}

int SdlInput::take_free_id() const {
    // Starts at 1 because 0 belongs to the mouse. The lowest gap is reused: with 1 and 2 down and
    // 1 lifted, the next finger gets 1 again while 2 keeps its id.
    int id = 1;
    while (last_position_.count(id)) ++id;
    return id;
}

void SdlInput::finger_down(int64_t touch, int64_t finger, Vec2 position) {
    // A second down without an up means we missed the up: end the old touch first.
    if (fingers_.count({touch, finger})) finger_up(touch, finger, last_position_[fingers_[{touch, finger}]]);
    int id = take_free_id();
    fingers_[{touch, finger}] = id;
    last_position_[id] = position;
    sink_.touch(id, TouchPhase::began, position);
}

void SdlInput::finger_motion(int64_t touch, int64_t finger, Vec2 position) {
    auto it = fingers_.find({touch, finger});
    if (it == fingers_.end()) return;  // its down was never seen or it was released on focus loss
    last_position_[it->second] = position;
    sink_.touch(it->second, TouchPhase::moved, position);
}

void SdlInput::finger_up(int64_t touch, int64_t finger, Vec2 position) {
    auto it = fingers_.find({touch, finger});
    if (it == fingers_.end()) return;
    int id = it->second;
    fingers_.erase(it);
    // Frees the id for take_free_id, which looks only in this map.
    last_position_.erase(id);
    sink_.touch(id, TouchPhase::ended, position);
}

void SdlInput::button(uint8_t sdl_button, bool down, Vec2 position) {
    int index = button_index(sdl_button);
    if (index < 0) return;
    unsigned bit = 1u << index;
    mouse_ = position;
    if (down) {
        // A second down without an up releases the button first, so the sink sees downs and ups in
        // pairs.
        if (buttons_down_ & bit) button(sdl_button, false, position);
        buttons_down_ |= bit;
        sink_.mouse_button(index, true, position);
        // The left button is reported twice, as a mouse button and then as finger 0, so code that
        // knows only touches works with a mouse.
        if (bit == k_left) {
            last_position_[k_mouse_finger] = position;
            sink_.touch(k_mouse_finger, TouchPhase::began, position);
        }
    } else {
        if (!(buttons_down_ & bit)) return;  // already released when focus was lost
        buttons_down_ &= ~bit;
        sink_.mouse_button(index, false, position);
        if (bit == k_left) {
            last_position_.erase(k_mouse_finger);
            sink_.touch(k_mouse_finger, TouchPhase::ended, position);
        }
    }
}

void SdlInput::release_all() {
    // finger_up erases the entry it ends, which is what finishes this loop.
    while (!fingers_.empty()) {
        auto [key, id] = *fingers_.begin();
        finger_up(key.first, key.second, last_position_[id]);
    }
    for (uint8_t b : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE}) {
        // Goes through button() so that a held left button also ends finger 0, at the last mouse
        // position seen.
        if (buttons_down_ & (1u << button_index(b))) button(b, false, mouse_);
    }
}

void SdlInput::open_pads() {
    // The count covers every joystick; pad_added skips those SDL has no game-controller mapping
    // for.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) pad_added(i);
}

void SdlInput::close_pads() {
    while (!pads_.empty()) pad_removed(pads_.begin()->first);
}

void SdlInput::pad_added(int device_index) {
    if (!SDL_IsGameController(device_index)) return;
    // A device index can shift as devices come and go, while the instance id stays with the device
    // and is what the removal event carries.
    const int32_t id = SDL_JoystickGetDeviceInstanceID(device_index);
    if (pads_.count(id)) return;  // opened at start and announced again
    SDL_GameController* pad = SDL_GameControllerOpen(device_index);
    if (!pad) return;
    pads_[id] = pad;
    sink_.pad_connected(true);
}

void SdlInput::pad_removed(int32_t instance_id) {
    auto it = pads_.find(instance_id);
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->second);
    pads_.erase(it);
    sink_.pad_connected(false);
}

void SdlInput::rumble(float strength, uint32_t milliseconds) {
    // Both motors get the same level: 0.5 gives 32767 of 65535, and strengths outside 0..1 are
    // clamped before the narrowing cast.
    const auto level = Uint16(std::clamp(strength, 0.0f, 1.0f) * 0xffff);
    for (auto& [id, pad] : pads_) SDL_GameControllerRumble(pad, level, level, milliseconds);
}

void SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index; in the removal event below it is an instance id.
            pad_added(e.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            pad_removed(e.cdevice.which);
            return;
        case SDL_CONTROLLERAXISMOTION: {
            const char* name = SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(e.caxis.axis));
            // The raw range is lopsided: -32768 / 32767 falls just under -1, hence the lower
            // bound.
            if (name) sink_.pad_axis(name, std::max(float(e.caxis.value) / 32767.0f, -1.0f));
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const char* name =
                SDL_GameControllerGetStringForButton(SDL_GameControllerButton(e.cbutton.button));
            if (name) sink_.key(std::string("pad ") + name, e.type == SDL_CONTROLLERBUTTONDOWN);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The mouse already acts as finger 0 through button(), so taking its synthetic touch
            // too would count one click as two fingers.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            Vec2 p = from_normalized(e.tfinger.x, e.tfinger.y);
            if (e.type == SDL_FINGERDOWN) finger_down(e.tfinger.touchId, e.tfinger.fingerId, p);
            if (e.type == SDL_FINGERMOTION) finger_motion(e.tfinger.touchId, e.tfinger.fingerId, p);
            if (e.type == SDL_FINGERUP) finger_up(e.tfinger.touchId, e.tfinger.fingerId, p);
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            button(e.button.button, e.type == SDL_MOUSEBUTTONDOWN,
                   from_window(float(e.button.x), float(e.button.y)));
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            // Kept current even with no button down, since release_all has no event to take a
            // position from.
            mouse_ = from_window(float(e.motion.x), float(e.motion.y));
            sink_.mouse_move(mouse_);
            if (buttons_down_ & k_left) {
                last_position_[k_mouse_finger] = mouse_;
                sink_.touch(k_mouse_finger, TouchPhase::moved, mouse_);
            }
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is dropped: a held key gives one down and one up.
            if (e.key.repeat) return;
            sink_.key(key_name(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            return;
        case SDL_SENSORUPDATE:
            // Other sensors send this event too, so only registered ids pass. At rest, an axis
            // reading +9.80665 comes out as -1.
            if (!accelerometers_.count(e.sensor.which)) return;
            // SDL reports the reaction to gravity in m/s^2; we report the acceleration felt, in g.
            sink_.acceleration(Vec3(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]) /
                               -SDL_STANDARD_GRAVITY);
            return;
        case SDL_WINDOWEVENT:
            // A minimised or hidden window counts as one that lost focus.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                // Comes before the focus call, so the sink has received the releases by the time
                // it hears of the loss.
                release_all();
                if (focused_) sink_.focus(false);
                focused_ = false;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                if (!focused_) sink_.focus(true);
                focused_ = true;
            }
            return;
        default:
            return;
    }
}

}  // namespace rf
