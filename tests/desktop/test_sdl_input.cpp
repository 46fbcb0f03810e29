// SDL event sequences through the input mapper, checked against what a recording sink saw.
#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/desktop/sdl_input.h"

namespace rf {
namespace {

// Feeds hand-built SDL events to SdlInput and compares, as text, the calls it makes on its sink.
// RecordingSink turns each call into one line, so the order and number of calls are checked along
// with their values. Small builders fill in the events, k_cases pairs event sequences with the
// lines they should give, and the parameterised test replays each sequence through a fresh mapper.
// The window size has to be set with resize before the events, since the expected positions depend
// on it. Two further tests cover a drawable larger than its window and a direct call to
// release_all.
class RecordingSink : public InputSink {
  public:
    std::vector<std::string> calls;

    void touch(int finger_id, TouchPhase phase, Vec2 p) override {
        // Indexed by the numeric value of the phase, so the names must stay in the order of the
        // TouchPhase enumerators.
        static const char* names[] = {"began", "moved", "stationary", "ended", "cancelled"};
        record("touch ", finger_id, ' ', names[int(phase)], ' ', p.x, ',', p.y);
    }
    void mouse_button(int button, bool down, Vec2 p) override {
        record("button ", button, down ? " down " : " up ", p.x, ',', p.y);
    }
    void mouse_move(Vec2 p) override { record("move ", p.x, ',', p.y); }
    void key(std::string_view name, bool down) override { record("key ", name, down ? " down" : " up"); }
    void acceleration(Vec3 g) override {
        // + 0 turns -0 into 0 so the expected text stays readable.
        record("accel ", g.x + 0.0f, ',', g.y + 0.0f, ',', g.z + 0.0f);
    }
    void focus(bool has_focus) override { record(has_focus ? "focus" : "blur"); }
    void pad_axis(std::string_view name, float value) override { record("pad ", name, ' ', value); }
    void pad_connected(bool connected) override { record(connected ? "pad plugged" : "pad unplugged"); }

  private:
    // Streams the arguments in order into one line. Default formatting prints 50.0f as "50" and
    // keeps six significant digits, so a value slightly off, such as 0.999969, still shows up as a
    // mismatch.
    template <class... Args>
    void record(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        calls.push_back(out.str());
    }
};

// SDL gives finger positions as fractions of the window, measured from the top left, whereas the
// expected lines count pixels from the lower left. The device id is a parameter because a finger
// is identified by device and finger id together.
SDL_Event finger(Uint32 type, SDL_TouchID touch, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// This builder and the two after it share device 7, so equal ids in a sequence mean the same
// finger.
SDL_Event down(SDL_FingerID id, float x, float y) {
    return finger(SDL_FINGERDOWN, 7, id, x, y);
}
SDL_Event motion(SDL_FingerID id, float x, float y) {
    return finger(SDL_FINGERMOTION, 7, id, x, y);
}
SDL_Event up(SDL_FingerID id, float x, float y) {
    return finger(SDL_FINGERUP, 7, id, x, y);
}

// The which argument names the source: 0 stands for an ordinary mouse, and SDL_TOUCH_MOUSEID marks
// events that SDL made from touches.
SDL_Event mouse(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union whose motion and button members are laid out differently, so the fields
    // must be written through the member that matches the type.
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}
SDL_Event press(Uint8 b, int x, int y) {
    return mouse(SDL_MOUSEBUTTONDOWN, b, x, y);
}
SDL_Event release(Uint8 b, int x, int y) {
    return mouse(SDL_MOUSEBUTTONUP, b, x, y);
}
SDL_Event hover(int x, int y) {
    return mouse(SDL_MOUSEMOTION, 0, x, y);
}

// Only the keycode is set and the scancode stays zero, so these events test naming by keycode. The
// repeat flag marks the extra downs sent while a key is held.
SDL_Event key(SDL_Keycode sym, bool is_down, bool repeat = false) {
    SDL_Event e{};
    e.type = is_down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// SDL reports acceleration in metres per second squared. The expected lines are in g with the sign
// turned: standard gravity on +z comes out as -1 on z.
SDL_Event sensor(Sint32 which, float x, float y, float z) {
    SDL_Event e{};
    e.type = SDL_SENSORUPDATE;
    e.sensor.which = which;
    e.sensor.data[0] = x;
    e.sensor.data[1] = y;
    e.sensor.data[2] = z;
    return e;
}

// The raw range is lopsided, -32768 to 32767, yet both ends must print as exactly -1 and 1. One
// divisor without a clamp would fail: 32767 / 32768 prints as 0.999969 and -32768 / 32767 as
// -1.00003.
SDL_Event pad_axis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// Only the button is set, with no pad id; the expected lines carry the names "pad a" and "pad
// dpup", so buttons reach the sink as keys.
SDL_Event pad_button(Uint8 button, bool is_down) {
    SDL_Event e{};
    e.type = is_down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    return e;
}

// The name also becomes part of the test's name, and expected is the complete list of calls, so an
// empty list means that nothing may reach the sink.
struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<std::string> expected;
};

// The window is 101 x 51 pixels, so the normalized 0.5 lands on whole pixels (50, 25).
const std::vector<Case> k_cases = {
    {"touch down, move, up; origin lower-left",
     {down(55, 0.5f, 0.5f), motion(55, 0, 0), up(55, 1, 1)},
     {"touch 1 began 50,25", "touch 1 moved 0,50", "touch 1 ended 100,0"}},
    {"arbitrary finger ids become small ids from 1, freed ids are reused",
     {down(987654321, 0, 1), down(-4, 1, 1), up(987654321, 0, 1), down(3, 0.5f, 0.5f)},
     {"touch 1 began 0,0", "touch 2 began 100,0", "touch 1 ended 0,0", "touch 1 began 50,25"}},
    {"same finger id on another touch device is another finger",
     {finger(SDL_FINGERDOWN, 1, 0, 0, 0), finger(SDL_FINGERDOWN, 2, 0, 0, 0)},
     {"touch 1 began 0,50", "touch 2 began 0,50"}},
    {"touches made from the mouse and mouse events made from touches are dropped",
     {finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f),
      mouse(SDL_MOUSEBUTTONDOWN, 1, 5, 5, SDL_TOUCH_MOUSEID),
      mouse(SDL_MOUSEMOTION, 0, 5, 5, SDL_TOUCH_MOUSEID),
      mouse(SDL_MOUSEBUTTONUP, 1, 5, 5, SDL_TOUCH_MOUSEID),
      finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f)},
     {}},
    {"left button drives finger 0",
     {press(SDL_BUTTON_LEFT, 10, 0), hover(20, 50), release(SDL_BUTTON_LEFT, 20, 50)},
     {"button 0 down 10,50", "touch 0 began 10,50", "move 20,0", "touch 0 moved 20,0", "button 0 up 20,0",
      "touch 0 ended 20,0"}},
    {"right and middle buttons are buttons only; extra buttons are ignored",
     {press(SDL_BUTTON_RIGHT, 1, 1), press(SDL_BUTTON_MIDDLE, 2, 2), press(SDL_BUTTON_X1, 3, 3), hover(4, 4),
      release(SDL_BUTTON_RIGHT, 1, 1), release(SDL_BUTTON_MIDDLE, 2, 2)},
     {"button 1 down 1,49", "button 2 down 2,48", "move 4,46", "button 1 up 1,49", "button 2 up 2,48"}},
    {"a repeated down counts as up then down",
     {down(1, 0, 0), down(1, 1, 1), press(SDL_BUTTON_LEFT, 0, 0), press(SDL_BUTTON_LEFT, 5, 5)},
     {"touch 1 began 0,50", "touch 1 ended 0,50", "touch 1 began 100,0", "button 0 down 0,50",
      "touch 0 began 0,50", "button 0 up 5,45", "touch 0 ended 5,45", "button 0 down 5,45",
      "touch 0 began 5,45"}},
    {"losing focus releases every finger and button once",
     {down(8, 0.5f, 0.5f), motion(8, 0, 0), down(9, 1, 1), press(SDL_BUTTON_LEFT, 3, 4),
      window(SDL_WINDOWEVENT_FOCUS_LOST), motion(8, 1, 1), up(8, 1, 1), up(9, 1, 1),
      release(SDL_BUTTON_LEFT, 3, 4), window(SDL_WINDOWEVENT_FOCUS_GAINED)},
     {"touch 1 began 50,25", "touch 1 moved 0,50", "touch 2 began 100,0", "button 0 down 3,46",
      "touch 0 began 3,46", "touch 1 ended 0,50", "touch 2 ended 100,0", "button 0 up 3,46",
      "touch 0 ended 3,46", "blur", "focus"}},
    {"motion and up of a finger never seen down are dropped",
     {motion(4, 0.5f, 0.5f), up(4, 0.5f, 0.5f), release(SDL_BUTTON_LEFT, 1, 1)},
     {}},
    {"positions are clamped to the window",
     {press(SDL_BUTTON_RIGHT, -30, 400), down(2, 1.5f, -0.25f), hover(500, -9)},
     {"button 1 down 0,0", "touch 1 began 100,50", "move 100,50"}},
    {"keys by lower-cased name, repeats dropped",
     {key(SDLK_a, true), key(SDLK_a, true, true), key(SDLK_a, false), key(SDLK_ESCAPE, true),
      key(SDLK_SPACE, true), key(SDLK_F11, true), key(SDLK_LSHIFT, false)},
     {"key a down", "key a up", "key escape down", "key space down", "key f11 down", "key left shift up"}},
    {"pad axes scaled to -1..1 by SDL's names, buttons as pad keys",
     {pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), pad_axis(SDL_CONTROLLER_AXIS_LEFTY, -32768),
      pad_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0), pad_button(SDL_CONTROLLER_BUTTON_A, true),
      pad_button(SDL_CONTROLLER_BUTTON_DPAD_UP, false)},
     {"pad leftx 1", "pad lefty -1", "pad righttrigger 0", "key pad a down", "key pad dpup up"}},
    {"losing focus and then being minimised is one loss",
     {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_HIDDEN),
      window(SDL_WINDOWEVENT_FOCUS_GAINED), window(SDL_WINDOWEVENT_MINIMIZED)},
     {"blur", "focus", "blur"}},
    {"pads that never came are not closed",
     {[] {
         // Removal of a pad whose arrival was never reported; it must pass without a "pad
         // unplugged" call.
         SDL_Event e{};
         e.type = SDL_CONTROLLERDEVICEREMOVED;
         e.cdevice.which = 12;
         return e;
     }()},
     {}},
    {"accelerometer readings in g, other sensors ignored",
     {sensor(3, 0, 0, SDL_STANDARD_GRAVITY), sensor(4, 1, 2, 3), sensor(3, -SDL_STANDARD_GRAVITY, 0, 0)},
     {"accel 0,0,-1", "accel 1,0,0"}},
};

class SdlInputCases : public testing::TestWithParam<Case> {};

TEST_P(SdlInputCases, DeliversEachEventOnce) {
    RecordingSink sink;
    // The mapper is given the sink by reference, so the sink is declared first and destroyed last.
    SdlInput input(sink);
    // Window and drawable are the same size, so nothing is scaled. A touch at 0.5 lands on 0.5 *
    // 100 = 50 across and 0.5 * 50 = 25 up, and a mouse at y = 0 becomes 50.
    input.resize(101, 51, 101, 51);
    // Registers sensor 3 alone, which is why the readings from sensor 4 in the table are expected
    // to vanish.
    input.add_accelerometer(3);
    // Events go straight to the mapper and not through SDL's queue, so the order is exactly that
    // of the table.
    for (const SDL_Event& e : GetParam().events) input.handle(e);
    EXPECT_EQ(sink.calls, GetParam().expected);
}

// GoogleTest accepts only letters, digits and underscores in these names, so other characters
// become underscores: "touch down, move" turns into "touch_down__move". Two case names that differ
// only in punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Sequences, SdlInputCases, testing::ValuesIn(k_cases), [](const auto& param_info) {
    std::string name;
    for (const char* c = param_info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

TEST(SdlInput, ScalesWindowCoordinatesToDrawablePixels) {
    RecordingSink sink;
    SdlInput input(sink);
    // Twice as many drawable pixels as window units. The mouse at (50, 25) scales to (100, 50) and
    // flips to 99 - 50 = 49. A touch spans 0 to the last pixel, so 0.5 gives 0.5 * 199 = 99.5 and
    // 0.5 * 99 = 49.5.
    input.resize(100, 50, 200, 100);
    input.handle(hover(50, 25));
    input.handle(down(1, 0.5f, 0.5f));
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"move 100,49", "touch 1 began 99.5,49.5"}));
}

TEST(SdlInput, ReleaseAllEndsTouchesAtTheirLastPosition) {
    RecordingSink sink;
    SdlInput input(sink);
    input.resize(101, 51, 101, 51);
    input.handle(down(1, 0, 0));
    // Moves the finger away from where it went down, so that the end position shows which of the
    // two was remembered.
    input.handle(motion(1, 0.5f, 0.5f));
    input.release_all();
    // The second call finds no finger left down and must add nothing, or the touch would end
    // twice.
    input.release_all();
    EXPECT_EQ(sink.calls,
              (std::vector<std::string>{"touch 1 began 0,50", "touch 1 moved 50,25", "touch 1 ended 50,25"}));
}

}  // namespace
}  // namespace rf
