// The tutorial scene's prompts: the throttle prompt, the joystick prompt with its pause, the stick
// pulled down, and the pause before the last ring.
#include "aircraft/aircraft_handle.h"
#include "mission_fixture.h"

namespace rf {
namespace {

struct Tutorial : test::MissionTest {
    void SetUp() override {
        start(0, true);
        run(0.2);
    }
    bool prompt(const Ref<SceneObject>& o) { return o->active_in_hierarchy(); }
};

TEST_F(Tutorial, ThrottleHidesItsPromptThenTheJoystickPromptPausesTheFlightForTwoSeconds) {
    ASSERT_TRUE(prompt(heli().throtle_anim));
    throttle().set_value(0.1f);
    run(0.5);
    EXPECT_TRUE(prompt(heli().throtle_anim)) << "0.1 is not above 0.1";
    throttle().set_value(0.2f);
    frame();
    EXPECT_FALSE(prompt(heli().throtle_anim));
    run(1.5 - 2 * test::k_frame);
    EXPECT_TRUE(heli().enabled());
    EXPECT_FALSE(prompt(heli().joystick_anim));
    run(2 * test::k_frame);
    EXPECT_FALSE(heli().enabled());
    EXPECT_TRUE(prompt(heli().joystick_anim));
    EXPECT_TRUE(Aircraft_Handle::Instance()->isjoystickanionce);
    const Vec3 parked = object("Player").transform().position();
    run(2 - 2 * test::k_frame);
    EXPECT_EQ(object("Player").transform().position(), parked) << "the flight is not stepped";
    run(2 * test::k_frame);
    EXPECT_TRUE(heli().enabled());
}

TEST_F(Tutorial, PullingTheStickDownHidesTheJoystickPromptOnce) {
    throttle().set_value(0.5f);
    run(1.6);
    ASSERT_TRUE(prompt(heli().joystick_anim));
    Aircraft_Handle::position = Vec2(0, -0.2f);
    frame();
    EXPECT_TRUE(prompt(heli().joystick_anim)) << "-0.2 is not below -0.2";
    Aircraft_Handle::position = Vec2(0, -0.3f);
    frame();
    EXPECT_FALSE(prompt(heli().joystick_anim));
    EXPECT_FALSE(Aircraft_Handle::Instance()->isjoystickanionce);
}

TEST_F(Tutorial, OneRingLeftPausesTheFlightForTwoSecondsWithItsPrompt) {
    auto rings = engine().find_all_with_tag("coin");
    ASSERT_EQ(rings.size(), 2u);
    engine().destroy_immediate(rings[0]);
    frame();
    EXPECT_FALSE(heli().enabled());
    EXPECT_TRUE(prompt(heli().joystickright_anim));
    run(2 + test::k_frame);
    EXPECT_TRUE(heli().enabled());
    EXPECT_FALSE(prompt(heli().joystickright_anim));
    run(3);
    EXPECT_TRUE(heli().enabled()) << "only once";
}

}  // namespace
}  // namespace rf
