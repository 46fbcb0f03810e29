// Two fingers through SDL's event queue and the desktop session's real input path: the stick and
// the throttle of the gameplay scene move at once, and SDL's mouse events made from touches (which
// would land on the pause button here) reach nothing.
#include <SDL.h>

#include "aircraft/aircraft_handle.h"
#include "mission/mission_fixture.h"
#include "platform/backend/desktop/desktop_frontend.h"
#include "platform/ui/ui.h"

namespace rf {
namespace {

constexpr SDL_TouchID k_screen = 3;
constexpr SDL_FingerID k_left = 41, k_right = 42;

struct TwoFingers : test::MissionTest {
    static constexpr int k_width = 1280, k_height = 720;
    std::unique_ptr<DesktopSession> session;

    void SetUp() override {
        session = std::make_unique<DesktopSession>(engine(), DesktopOptions{k_width, k_height, true});
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        fly(1);
        step();
    }
    void TearDown() override { session.reset(); }

    void step() { ASSERT_TRUE(session->frame(test::k_frame)); }
    // A finger event at `p` in the engine's pixels (origin lower-left), in SDL's normalized coordinates.
    static void push_finger(Uint32 type, SDL_FingerID id, Vec2 p) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = k_screen;
        e.tfinger.fingerId = id;
        e.tfinger.x = p.x / float(k_width - 1);
        e.tfinger.y = 1 - p.y / float(k_height - 1);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static void push_touch_mouse(Uint32 type, Vec2 p) {
        SDL_Event e{};
        e.type = type;
        const int x = int(p.x), y = k_height - 1 - int(p.y);
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = SDL_TOUCH_MOUSEID;
            e.motion.x = x, e.motion.y = y;
        } else {
            e.button.which = SDL_TOUCH_MOUSEID;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x, e.button.y = y;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static Vec2 middle(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
};

TEST_F(TwoFingers, StickAndThrottleMoveTogetherAndTouchMadeMouseEventsAreDropped) {
    const Rect track = object("UICamera/HUD/Throttle").get_component<UiRect>()->rect();
    const Rect stick = object("Joystick").get_component<Aircraft_Handle>()->defaultRect;
    const Vec2 pause = middle(object("UICamera/HUD/Pause").get_component<UiRect>()->rect());
    ASSERT_EQ(throttle().value(), 0);
    ASSERT_EQ(Aircraft_Handle::position, Vec2(0));

    // Both fingers land in one frame, together with what SDL would make of them for the mouse.
    const Vec2 throttle_low{middle(track).x, track.y + 4}, stick_at = middle(stick);
    push_finger(SDL_FINGERDOWN, k_left, throttle_low);
    push_finger(SDL_FINGERDOWN, k_right, stick_at);
    push_touch_mouse(SDL_MOUSEMOTION, pause);
    push_touch_mouse(SDL_MOUSEBUTTONDOWN, pause);
    push_touch_mouse(SDL_MOUSEBUTTONUP, pause);
    step();
    EXPECT_EQ(input().touches().size(), 2u);

    // Each finger drags its own control: the throttle up its track, the stick up and right.
    const Vec2 throttle_high{throttle_low.x, track.y + track.height * 0.75f};
    const Vec2 stick_to = stick_at + Vec2(stick.width * 0.3f, stick.height * 0.4f);
    for (int i = 1; i <= 4; ++i) {
        const float t = float(i) / 4;
        push_finger(SDL_FINGERMOTION, k_left, throttle_low + (throttle_high - throttle_low) * t);
        push_finger(SDL_FINGERMOTION, k_right, stick_at + (stick_to - stick_at) * t);
        step();
    }
    EXPECT_GT(throttle().value(), 0.5f);
    EXPECT_NEAR(Aircraft_Handle::position.x, 0.6f, 0.02f);
    EXPECT_NEAR(Aircraft_Handle::position.y, 0.8f, 0.02f);
    EXPECT_FALSE(shown("Dialogs/PauseDialog")) << "a mouse event made from a touch reached the pause button";

    // Lifting the stick's finger frees the stick; the throttle keeps what its finger set.
    const float set = throttle().value();
    push_finger(SDL_FINGERUP, k_right, stick_to);
    step();
    EXPECT_EQ(Aircraft_Handle::position, Vec2(0));
    EXPECT_FLOAT_EQ(throttle().value(), set);
    push_finger(SDL_FINGERUP, k_left, throttle_high);
    step();  // a touch that ended is still seen in the frame it ended in
    step();
    EXPECT_TRUE(input().touches().empty());
}

}  // namespace
}  // namespace rf
