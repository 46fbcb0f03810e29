// Whether a window can be opened, decided from the environment and SDL's video start-up.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/desktop/window.h"
#include "platform/core/log.h"

namespace rf {
namespace {

// Sets (or, with null, removes) an environment variable for the scope of one test.
class ScopedEnv {
  public:
    // Keeps a copy of the old value, because the pointer from getenv may no longer be valid once
    // setenv changes the variable. An empty optional means the variable was not set at all, which
    // is not the same as set to an empty string.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that was absent before is removed again rather than left behind as an empty one.
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

  private:
    // Only the pointer is kept, so the name must outlive this object; the string literals used
    // here do.
    const char* name_;
    std::optional<std::string> old_;
};

struct Case {
    const char* display;
    const char* driver;
    bool available;
};

TEST(DesktopDisplay, AvailableOnlyWhenAVideoDriverStarts) {
    const Case cases[] = {
        {nullptr, nullptr, false},     // nothing to show a window on
        {":987", nullptr, false},      // a display that does not answer
        {nullptr, "offscreen", true},  // asked for explicitly
        {nullptr, "no-such-driver", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "DISPLAY=" << (c.display ? c.display : "(unset)")
                                        << " SDL_VIDEODRIVER=" << (c.driver ? c.driver : "(unset)"));
        // WAYLAND_DISPLAY is removed in each case, so a Wayland session on the machine running the
        // tests cannot change the answer. The guards restore the environment at the end of each
        // pass.
        ScopedEnv display("DISPLAY", c.display), wayland("WAYLAND_DISPLAY", nullptr),
            driver("SDL_VIDEODRIVER", c.driver);
        EXPECT_EQ(desktop_display_available(), c.available);
    }
}

// Records touches and keys as text in order of arrival; other input is swallowed and leaves no
// trace in the list.
class KeySink : public InputSink {
  public:
    std::vector<std::string> seen;
    void touch(int id, TouchPhase phase, Vec2) override {
        seen.push_back(str("touch ", id, " ", int(phase)));
    }
    void mouse_button(int, bool, Vec2) override {}
    void mouse_move(Vec2) override {}
    void key(std::string_view name, bool down) override {
        seen.push_back(str("key ", name, down ? " down" : " up"));
    }
    void acceleration(Vec3) override {}
    void focus(bool) override {}
    void pad_axis(std::string_view, float) override {}
    void pad_connected(bool) override {}
};

void push_key(SDL_Keycode sym, Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
}

TEST(Window, PollDeliversInputTogglesFullscreenOnF11AndReportsQuit) {
    KeySink sink;
    Window window(sink, {"test", 320, 200, true});
    EXPECT_EQ(window.width(), 320);
    EXPECT_EQ(window.height(), 200);
    // Drops whatever opening the window queued, so the poll below sees the pushed events.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EXPECT_FALSE(window.fullscreen());
    push_key(SDLK_F11, SDL_KEYDOWN);
    push_key(SDLK_F11, SDL_KEYUP);
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.touchId = 5;
    SDL_PushEvent(&touch);
    EXPECT_TRUE(window.poll_events());
    EXPECT_TRUE(window.fullscreen());
    // F11 toggles the window and still reaches the sink. The finger's id is 0 in the zeroed event,
    // yet it arrives as touch 1.
    EXPECT_EQ(sink.seen, (std::vector<std::string>{"key f11 down", "key f11 up", "touch 1 0"}));
    // A press alone is enough to toggle back, with no release queued.
    push_key(SDLK_F11, SDL_KEYDOWN);
    window.poll_events();
    EXPECT_FALSE(window.fullscreen());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window.poll_events());
}

}  // namespace
}  // namespace rf
