// The flight controller in the gameplay scene: speed easing towards the throttle, boost and hold,
// the altitude limits, the engine stop in the air and the landing pad's stop countdown.
#include <cmath>

#include "aircraft/aircraft_handle.h"
#include "aircraft/ray_cast.h"
#include "mission_fixture.h"

namespace rf {
namespace {

struct Flight : test::MissionTest {
    void SetUp() override {
        fly(2);
        run(0.2);  // the controller has its rigid body
    }
    Vec3 where() { return object("Player").transform().position(); }
    // Changes the height only; x and z stay, so the aircraft remains over the same spot.
    void put_at_height(float y) {
        Vec3 p = where();
        p.y = y;
        object("Player").transform().set_position(p);
    }
};

TEST_F(Flight, SpeedEasesTowardsTheThrottleAndCarriesThirtyUnitsASecond) {
    throttle().set_value(1);
    run(1);
    // Each frame closes 1/60 of the gap to the throttle. After 60 frames (59/60)^60, about 0.365,
    // of it is left, so the speed is about 0.635.
    EXPECT_NEAR(heli().speed, 1 - std::pow(1 - 1.0 / 60, 60), 5e-3) << "about 63 % after one second";
    run(15);
    EXPECT_NEAR(heli().speed, 1, 1e-3);
    // Measured only once the speed has settled at 1; while it still eased, the distance would fall
    // short of 30.
    const Vec3 before = where();
    run(1);
    EXPECT_NEAR(glm::distance(before, where()), 30, 0.1);
}

TEST_F(Flight, TheFirstDragFromAnywhereOnTheThrottlesHandleMovesIt) {
    // At rest the handle sits centred on the track's lower end, half of it below the track.
    const Rect handle = object("UICamera/HUD/Throttle/Handle").get_component<UiRect>()->rect();
    const Rect track = object("UICamera/HUD/Throttle").get_component<UiRect>()->rect();
    // Checks what the test stands on: y grows upwards and the handle reaches below the track. The
    // presses at 0.1 and 0.3 of its height therefore land outside the track, the one at 0.9
    // inside.
    ASSERT_LT(handle.y, track.y);
    for (float at : {0.1f, 0.3f, 0.5f, 0.9f}) {
        SCOPED_TRACE(testing::Message() << "pressed at " << at << " of the handle's height");
        // The rectangles were read once with the handle at rest, so each round first puts it back
        // there and passes a frame.
        throttle().set_value(0);
        frame();
        const Vec2 press{handle.center().x, handle.y + at * handle.height};
        input().touch(0, TouchPhase::began, press);
        frame();
        // Each phase of the touch gets a frame of its own. The drag covers half the track, and
        // asking only for more than 0.3 keeps the check free of where the handle was gripped.
        input().touch(0, TouchPhase::moved, press + Vec2(0, 0.5f * track.height));
        frame();
        input().touch(0, TouchPhase::ended, press + Vec2(0, 0.5f * track.height));
        frame();
        EXPECT_GT(throttle().value(), 0.3f);
    }
}

TEST_F(Flight, BoostSwapsTheFacesAndRaisesTheTopSpeed) {
    throttle().set_value(1);
    heli().boostButton();
    EXPECT_TRUE(heli().isBoost);
    // The factor jumps within the call, before any frame has passed. The speed is what eases, and
    // so it gets 20 s before it is checked.
    EXPECT_FLOAT_EQ(heli().speedBoost, 1.4f);
    EXPECT_FALSE(shown("UICamera/HUD/Boost/X1"));
    EXPECT_TRUE(shown("UICamera/HUD/Boost/XX"));
    run(20);
    EXPECT_NEAR(heli().speed, 1.4, 1e-3);
    EXPECT_NEAR(heli().speedBoost, 1.4, 1e-4) << "kept where the shown face wants it";
    heli().boostButton();
    EXPECT_FLOAT_EQ(heli().speedBoost, 1);
    EXPECT_TRUE(shown("UICamera/HUD/Boost/X1"));
    EXPECT_FALSE(shown("UICamera/HUD/Boost/XX"));
    run(20);
    EXPECT_NEAR(heli().speed, 1, 1e-3);
}

TEST_F(Flight, HoldStopsTheBoostFactorAtOnceAndReleaseEasesItBack) {
    for (bool boost : {false, true}) {
        SCOPED_TRACE(boost ? "with boost" : "without boost");
        // The button is a toggle and the flight goes on from one round to the next, so a single
        // press in the second round leaves boost on.
        if (boost) heli().boostButton();
        throttle().set_value(1);
        run(3);
        heli().pressed();
        frame();
        // The factor drops to 0 in one frame, while the speed only eases down: after 10 s about
        // e^-10 of it is left, far below 1e-3.
        EXPECT_EQ(heli().speedBoost, 0);
        EXPECT_TRUE(shown("UICamera/HUD/Hold/HoldOn"));
        run(10);
        EXPECT_LT(heli().speed, 1e-3) << "slows towards a stop";
        heli().notpressed();
        frame();
        const float target = boost ? 1.4f : 1.0f;
        // After release the factor closes 0.8/60 of its gap a frame. From 0, the first frame gives
        // about 0.0133 without boost and 0.0187 with it; 10 s later less than 0.0005 is missing.
        EXPECT_NEAR(heli().speedBoost, target * 0.8f / 60, 1e-5);
        EXPECT_FALSE(shown("UICamera/HUD/Hold/HoldOn"));
        run(10);
        EXPECT_NEAR(heli().speedBoost, target, 2e-3);
    }
}

TEST_F(Flight, AltitudeLimitsPutTheAircraftBackOrHoldItBelowTheCeiling) {
    struct Case {
        float height;
        bool water;
        float after;
    };
    // Both limits include their own value: -100 over land goes to 0.01 and 350 goes to 349.99,
    // while -99.5 and 349 stay. Over water the lower limit does not apply.
    const Case cases[] = {{-100.5f, false, 0.01f}, {-100.0f, false, 0.01f},  {-100.5f, true, -100.5f},
                          {-99.5f, false, -99.5f}, {360.0f, false, 349.99f}, {350.0f, false, 349.99f},
                          {349.0f, false, 349.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + (c.water ? " over water" : " over land"));
        put_at_height(c.height);
        // A static flag, so it is set for each case; otherwise the water case would carry over
        // into the next one.
        rayCast::isWater = c.water;
        frame();
        EXPECT_NEAR(where().y, c.after, 1e-3);
    }
}

TEST_F(Flight, ThrottlingToZeroOnTheGroundJustStops) {
    throttle().set_value(1);
    run(2);
    // These two checks fix the starting point: the aircraft has picked up speed but has not left
    // the ground. The latter is what separates this case from the engine stop in the air.
    ASSERT_TRUE(heli().isSpeedCheck);
    ASSERT_FALSE(HeliController::isNotGrounded);
    throttle().set_value(0);
    // The speed starts from about 0.87 and, easing at the same rate, falls below 0.01 in some 4.5
    // s, so 12 s leaves plenty of room.
    run(12);
    EXPECT_LE(heli().speed, 0.01f);
    EXPECT_FALSE(heli().isGravity);
    EXPECT_TRUE(shown("Player/Models"));
}

TEST_F(Flight, ThrottlingToZeroAfterAClimbStopsTheEngineInTheAir) {
    throttle().set_value(1);
    run(2);
    Aircraft_Handle::position = Vec2(0, -1);  // pulled down: the nose rises
    // The stick's static position and the controller's own value are both set by hand, so one
    // frame is enough to count as off the ground.
    heli().joyPos.y = -0.2f;
    frame();
    ASSERT_TRUE(HeliController::isNotGrounded);
    throttle().set_value(0);
    // Waiting for the stop itself, not for a fixed time, makes the height read below the one where
    // the fall begins.
    ASSERT_TRUE(run_until([&] { return heli().isGravity; }, 12));
    EXPECT_TRUE(heli().rig->use_gravity);
    EXPECT_FALSE(shown("Player/Models"));
    EXPECT_TRUE(shown("Player/Stalled"));
    const float y = where().y;
    run(1);
    EXPECT_LT(where().y, y - 1) << "it falls";
}

TEST_F(Flight, StillWhilePausedAndFlyingOnAfterCompletion) {
    throttle().set_value(1);
    run(2);
    clock().set_time_scale(0);
    const Vec3 before = where();
    run(1);
    // Compared exactly and not within a margin: with time stopped the aircraft may not drift at
    // all.
    EXPECT_EQ(where(), before);
    EXPECT_TRUE(heli().flyAudio->mute);
    clock().set_time_scale(1);
    Game_Manager::isComplete = true;
    run(1);
    // `before` is still the spot where it was paused. A second at this speed covers more than 25
    // units, so 10 is a loose lower bound.
    EXPECT_GT(glm::distance(before, where()), 10);
}

struct PadStop : test::MissionTest {
    std::string label() { return object("PadCanvas/countDown").get_component<Text>()->text; }
    void SetUp() override {
        fly(9);
        run(5.2);  // the controller has found the main camera
        // The aircraft is set on the pad instead of being flown there. Throttle and speed are
        // zeroed before the next frames, so it already stands still when the pad first sees it.
        SceneObject& pad = object("Levels/Level9/PadZone");
        object("Player").transform().set_position(pad.transform().position());
        throttle().set_value(0);
        heli().speed = 0;
        frame();
        frame();
    }
};

TEST_F(PadStop, CountsDownThirteenSecondsThenSaysFlyNowAndThePadIsGone) {
    ASSERT_TRUE(heli().lands);
    EXPECT_EQ(label(), "13");
    EXPECT_TRUE(object("crowd_cam").get_component<Camera>()->enabled());
    EXPECT_FALSE(shown("UICamera"));
    throttle().set_value(1);
    run(0.1);
    EXPECT_EQ(throttle().value(), 0) << "held at 0 through the first second";
    // Starts with the label now shown, so the predicate below adds only changes. A number skipped
    // or shown again would make the list differ.
    std::vector<std::string> seen{label()};
    ASSERT_TRUE(run_until(
        [&] {
            if (label() != seen.back()) seen.push_back(label());
            return label() == "Fly Now";
        },
        14));
    // Thirteen steps of one second fit into the 14 s allowed above, part of the first having
    // passed already.
    const std::vector<std::string> expected = {"13", "12", "11", "10", "9", "8", "7",
                                               "6",  "5",  "4",  "3",  "2", "1", "Fly Now"};
    EXPECT_EQ(seen, expected);
    run(0.2);
    // find_any() is asked because the pad is expected to be gone, and it answers with null.
    EXPECT_EQ(engine().find_any("Levels/Level9/PadZone"), nullptr);
    EXPECT_TRUE(object("MainCamera").get_component<Camera>()->enabled());
    EXPECT_FALSE(object("crowd_cam").get_component<Camera>()->enabled());
    EXPECT_TRUE(shown("UICamera"));
}

TEST_F(PadStop, ItsCameraWatchesTheAircraftAndLeavingEarlyGivesTheFlyingViewBack) {
    run(0.5);
    const Transform& view = object("crowd_cam").transform();
    const Vec3 to_aircraft = object("Player").transform().position() - view.position();
    EXPECT_LT(glm::length(to_aircraft), 45.0f) << "wherever the mission's pad is";
    // A dot product above 0.99 between the two directions means that the aircraft is within about
    // 8 degrees of the camera's centre line.
    EXPECT_GT(glm::dot(glm::normalize(to_aircraft), view.forward()), 0.99f) << "the aircraft in the middle";
    // SetUp left the aircraft at the pad's position, so this lifts it straight up by 150, out of
    // the zone, before the countdown is over.
    object("Player").transform().set_position(object("Levels/Level9/PadZone").transform().position() +
                                              Vec3(0, 150, 0));
    run(0.1);
    // Leaving early switches the label off at the component, whatever number it had reached.
    EXPECT_FALSE(object("PadCanvas/countDown").get_component<Text>()->enabled());
    EXPECT_TRUE(object("MainCamera").get_component<Camera>()->enabled());
    EXPECT_FALSE(object("crowd_cam").get_component<Camera>()->enabled());
    EXPECT_TRUE(shown("UICamera"));
}

}  // namespace
}  // namespace rf
