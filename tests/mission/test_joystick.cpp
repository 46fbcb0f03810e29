// The on-screen stick in the gameplay scene on a 1000 x 500 screen: the handle's square and travel,
// the published output, latching, and the dead zone with normalising and rounding.
#include "aircraft/aircraft_handle.h"
#include "mission_fixture.h"

namespace rf {
namespace {

// Plays fingers on the stick and checks where the handle goes and what it publishes. A touch that
// begins on the handle latches that finger; its later moves drag the handle, and its end returns
// the output to zero. Each helper call feeds one touch and runs one frame, because the stick reads
// its input once a frame. The output is a static shared by all sticks, so the looped tests lift
// the finger before the next case.
struct Joystick : test::MissionTest {
    void SetUp() override {
        restart({.screen_width = 1000, .screen_height = 500});
        fly(1);
        frame();
    }
    Aircraft_Handle& stick() { return *object("Joystick").get_component<Aircraft_Handle>(); }
    void touch(TouchPhase phase, Vec2 at, int finger = 0) {
        input().touch(finger, phase, at);
        frame();
    }
    // Latches finger 0 on the handle, then drags it to `at`.
    void drag_to(Vec2 at) {
        // The point lies within the resting handle, which spans 780 to 930 across and 55 to 205
        // up; a drag beginning elsewhere would have no effect.
        touch(TouchPhase::began, {800, 100});
        touch(TouchPhase::moved, at);
    }
    void expect_output(Vec2 expected) {
        EXPECT_NEAR(Aircraft_Handle::position.x, expected.x, 1e-4);
        EXPECT_NEAR(Aircraft_Handle::position.y, expected.y, 1e-4);
    }
};

TEST_F(Joystick, TheHandleIsASquareOfFifteenPercentOfTheWidthWithItsTravel) {
    const Rect& rest = stick().defaultRect;
    EXPECT_FLOAT_EQ(rest.x, 780);
    EXPECT_FLOAT_EQ(rest.y, 55);
    EXPECT_FLOAT_EQ(rest.width, 150);
    EXPECT_FLOAT_EQ(rest.height, 150);
    // The centre is the corner plus half the side, 780 + 75 and 55 + 75. The handle's corner may
    // travel 75 either way from rest, which gives 705 to 855 and -20 to 130.
    EXPECT_EQ(stick().guiCenter, Vec2(855, 130));
    EXPECT_EQ(stick().guiBoundary.min, Vec2(705, -20));
    EXPECT_EQ(stick().guiBoundary.max, Vec2(855, 130));
    expect_output({0, 0});
}

TEST_F(Joystick, ALatchedFingerMovesTheHandleWithinItsTravel) {
    struct Case {
        Vec2 finger, corner, output;
    };
    // The corner is the finger minus 75, held within the travel, and the output is its distance
    // from rest over 75. For a finger at 900, 230 the corner 825, 155 is held at 825, 130, so the
    // output is 45 / 75 = 0.6 and 75 / 75 = 1.
    const Case cases[] = {
        {{900, 230}, {825, 130}, {0.6f, 1.0f}},
        {{900, 200}, {825, 125}, {0.6f, 0.93333f}},
        {{5000, -3000}, {855, -20}, {1, -1}},
        {{0, 0}, {705, -20}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "finger at " << c.finger.x << ", " << c.finger.y);
        drag_to(c.finger);
        EXPECT_EQ(stick().lastFingerId, 0);
        EXPECT_NEAR(stick().gui->pixel_inset.x, c.corner.x, 1e-3);
        EXPECT_NEAR(stick().gui->pixel_inset.y, c.corner.y, 1e-3);
        EXPECT_FLOAT_EQ(stick().gui->pixel_inset.width, 150);
        expect_output(c.output);
        touch(TouchPhase::ended, c.finger);
        expect_output({0, 0});
        EXPECT_EQ(stick().lastFingerId, -1);
    }
}

TEST_F(Joystick, AFingerBesideTheImageDoesNotLatchEvenInsideTheTravelSquare) {
    // 760 is left of the image's edge at 780 but inside the travel, which starts at 705. The move
    // that follows would give 0.6 and 1 had the finger latched.
    touch(TouchPhase::began, {760, 100});
    touch(TouchPhase::moved, {900, 230});
    EXPECT_EQ(stick().lastFingerId, -1);
    expect_output({0, 0});
}

TEST_F(Joystick, LiftingTheLatchedFingerFreesTheStickWhileAnotherStays) {
    touch(TouchPhase::began, {100, 100}, 1);
    drag_to({900, 230});
    expect_output({0.6f, 1.0f});
    // Fed without a frame of its own, so the stick sees finger 1 still down in the same frame in
    // which finger 0 lifts. The release must go by the finger's id, not by the number of touches.
    input().touch(1, TouchPhase::stationary, {100, 100});
    touch(TouchPhase::ended, {900, 230});
    expect_output({0, 0});
    EXPECT_EQ(stick().lastFingerId, -1);
}

TEST_F(Joystick, AfterASceneChangeTheListHoldsTheNewScenesSticksAndNoTwoShareAFinger) {
    ASSERT_FALSE(Aircraft_Handle::joysticks.empty());
    fly(2);
    SceneObject& second = *engine().spawn(object("Joystick"), Vec3(0), Quat(1, 0, 0, 0));
    frame();
    frame();
    std::vector<Aircraft_Handle*> live;
    for (const Ref<Aircraft_Handle>& j : Aircraft_Handle::joysticks) {
        // The list is static and outlives a scene, so an entry for a destroyed stick would show up
        // here as an empty reference.
        ASSERT_TRUE(j) << "no stick of the scene that is gone";
        live.push_back(j.get());
    }
    Aircraft_Handle* other = second.get_component<Aircraft_Handle>();
    EXPECT_EQ(live.size(), 2u);
    EXPECT_NE(std::find(live.begin(), live.end(), other), live.end());
    // Both handles lie under the finger: the one that latches last takes it from the other.
    touch(TouchPhase::began, {800, 100});
    // True only if exactly one of the two holds finger 0.
    EXPECT_NE(stick().lastFingerId == 0, other->lastFingerId == 0);
}

TEST_F(Joystick, DeadZoneNormalisingAndRounding) {
    struct Case {
        float raw;
        bool round;
        float out;
    };
    // Normalising stretches what lies beyond the dead zone back to the full range: 0.6 becomes
    // (0.6 - 0.2) / 0.8 = 0.5. Rounding comes after that, so 0.59 becomes 0.4875 and rounds to 0,
    // while 0.7 becomes 0.625 and rounds to 1.
    const Case cases[] = {{0.1f, false, 0}, {0.6f, false, 0.5f}, {-1, false, -1},   {0.19f, false, 0},
                          {0.59f, true, 0}, {0.7f, true, 1},     {-0.7f, true, -1}, {-0.59f, true, 0}};
    stick().deadZone = Vec2(0.2f, 0.2f);
    stick().normalize = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "raw " << c.raw << (c.round ? " rounded" : ""));
        stick().roundHorizontal = c.round;
        // Raw x = (finger x - 855) / 75; a finger at height 130 leaves y at rest.
        drag_to({855 + 75 * c.raw, 130});
        EXPECT_NEAR(Aircraft_Handle::position.x, c.out, 1e-4);
        EXPECT_EQ(Aircraft_Handle::position.y, 0);
        touch(TouchPhase::ended, {0, 0});
    }
}

// A raw 0.6 lands on the threshold only in exact arithmetic: 45 / 75 in floats is a hair above 0.6.
TEST_F(Joystick, RoundingNeedsMoreThanTheThreshold) {
    const std::pair<float, float> cases[] = {{0.5f, 0}, {0.50001f, 1}, {-0.5f, 0}, {-0.50001f, -1}, {0, 0}};
    for (auto [v, out] : cases) EXPECT_EQ(stick().RoundPosition(v), out) << v;
    // 0.75 would round up at the former threshold of 0.5, so the zero shows that the field is
    // used.
    stick().roundThreshold = 0.8f;
    EXPECT_EQ(stick().RoundPosition(0.75f), 0);
    EXPECT_EQ(stick().RoundPosition(0.85f), 1);
}

TEST_F(Joystick, WithoutNormalisingTheDeadZoneOnlyCutsSmallValues) {
    stick().deadZone = Vec2(0.2f, 0.2f);
    drag_to({855 + 75 * 0.1f, 130});
    EXPECT_EQ(Aircraft_Handle::position.x, 0);
    touch(TouchPhase::ended, {0, 0});
    drag_to({855 + 75 * 0.6f, 130});
    // The value passes unchanged; with normalising it would be 0.5.
    EXPECT_NEAR(Aircraft_Handle::position.x, 0.6f, 1e-4);
}

}  // namespace
}  // namespace rf
