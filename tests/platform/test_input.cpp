/*
 * Checks how raw touch, mouse, key and focus events turn into state that holds for one frame. Each
 * test feeds events to the engine's Input service, steps a frame, and then reads what that frame
 * shows. A finger shows one phase per frame, so when several events of one finger arrive between
 * two frames, the later ones wait for later frames. Most tests therefore step several times and
 * check each frame in turn.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/services/input.h"

namespace rf {
namespace {

// Members are initialised in the order they are declared, so engine must stay above input, which
// refers to a service inside it.
struct InputTest : ::testing::Test {
    Engine engine;
    Input& input = engine.service<Input>();
    void frame() { engine.step_frame(1.0 / 60); }
};

TEST_F(InputTest, TouchPhasesRunBeganMovedStationaryEnded) {
    input.touch(3, TouchPhase::began, {100, 50});
    frame();
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::began);
    EXPECT_EQ(input.touches()[0].finger_id, 3);
    frame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::stationary) << "a touch not ended stays, stationary";
    input.touch(3, TouchPhase::moved, {120, 60});
    frame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::moved);
    // The delta is the step from the last position: {120, 60} minus {100, 50}.
    EXPECT_EQ(input.touches()[0].delta, Vec2(20, 10));
    input.touch(3, TouchPhase::ended, {120, 60});
    frame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::ended);
    // An ended touch is reported for exactly one frame and is gone in the next.
    frame();
    EXPECT_EQ(input.touch_count(), 0);
}

// Both events arrive before the first step. Showing only the last would hide the press, so the end
// is held back one frame.
TEST_F(InputTest, ATapWithinOneFrameIsSeenDownThenUp) {
    input.touch(1, TouchPhase::began, {5, 5});
    input.touch(1, TouchPhase::ended, {5, 5});
    frame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::began);
    frame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::ended);
}

// A finger lifted and put down again between two frames (or a one-frame tap followed by a
// press) is two touches: the first is seen up, then the second begins where it was pressed.
TEST_F(InputTest, AnEndAndANewPressOfOneFingerAreNotMerged) {
    input.touch(1, TouchPhase::began, {5, 5});
    frame();
    input.touch(1, TouchPhase::ended, {5, 5});
    input.touch(1, TouchPhase::began, {300, 40});
    frame();
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::ended);
    // The ending touch keeps its own position; the new press at {300, 40} must not leak into it.
    EXPECT_EQ(input.touches()[0].position, Vec2(5, 5));
    frame();
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::began);
    EXPECT_EQ(input.touches()[0].position, Vec2(300, 40));

    input.touch(1, TouchPhase::ended, {300, 40});
    frame();
    input.touch(2, TouchPhase::began, {9, 9});  // a tap within one frame, then a press next frame
    input.touch(2, TouchPhase::ended, {9, 9});
    frame();
    // The tap's end is still waiting and takes the next frame, which pushes this press one frame
    // further back.
    input.touch(2, TouchPhase::began, {50, 60});
    frame();
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::ended) << "the tap is seen up";
    frame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::began);
    EXPECT_EQ(input.touches()[0].position, Vec2(50, 60));
}

// Down and up hold for a single frame, while held lasts from press to release. The escape key is
// what back_pressed reports.
TEST_F(InputTest, ButtonsAndKeysGoDownAndUpForOneFrame) {
    input.mouse_button(0, true, {10, 20});
    input.key("escape", true);
    frame();
    EXPECT_TRUE(input.mouse_button_down(0));
    EXPECT_TRUE(input.mouse_button_held(0));
    EXPECT_TRUE(input.back_pressed());
    EXPECT_EQ(input.mouse_position(), Vec2(10, 20));
    frame();
    EXPECT_FALSE(input.mouse_button_down(0));
    EXPECT_TRUE(input.mouse_button_held(0));
    EXPECT_FALSE(input.back_pressed());
    input.mouse_button(0, false, {10, 20});
    frame();
    EXPECT_TRUE(input.mouse_button_up(0));
    EXPECT_FALSE(input.mouse_button_held(0));
}

TEST_F(InputTest, AxesFollowTheMouseAndKeys) {
    input.mouse_move({100, 100});
    frame();
    input.mouse_move({130, 90});
    input.key("right", true);
    input.key("w", true);
    frame();
    // Mouse axes are a tenth of the movement since the last frame: 130 - 100 gives 3.0, and 90 -
    // 100 gives -1.0 below.
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(input.axis("Mouse Y"), -1.0f);
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(input.axis("Vertical"), 1.0f);
    frame();
    // Without a new move the axis falls back to zero instead of repeating the last movement.
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(input.axis("Unknown"), 0.0f);
}

// No ended event is sent for either finger; losing focus alone must end them, or they would stay
// down.
TEST_F(InputTest, LosingFocusReleasesEveryFinger) {
    input.touch(0, TouchPhase::began, {1, 1});
    input.touch(1, TouchPhase::began, {2, 2});
    frame();
    input.focus(false);
    frame();
    for (const Touch& t : input.touches()) EXPECT_EQ(t.phase, TouchPhase::ended);
}

}  // namespace
}  // namespace rf
