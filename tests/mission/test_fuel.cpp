// The fuel gauge: nothing used before the first throttle, the low-fuel warning below 30 %, refuelling,
// and what an empty gauge does near the ground and in the air.
#include "aircraft/ray_cast.h"
#include "mission_fixture.h"

namespace rf {
namespace {

// Steps the fuel gauge through its states by writing its value and then calling the game manager's
// changeFuelImage, which takes one tick of 0.1 and reacts to what is left. The throttle flag must
// be set before a tick counts, so most tests set it by hand instead of flying. What an empty gauge
// does depends on a second flag, rayCast::isLandDistance, which the tests also set directly. The
// outcome is then read from the rigid body, the dialogs, the HUD and the static run flags.
struct Fuel : test::MissionTest {
    void SetUp() override {
        fly(2);
        run(1.1);  // the mission manager has taken the aircraft's rigid body
    }
    bool warning() { return shown("UICamera/HUD/FuelWarning"); }
    Color fill() { return gm().colorImg->color; }
};

TEST_F(Fuel, NothingIsUsedBeforeTheFirstThrottle) {
    run(10);
    EXPECT_FLOAT_EQ(fuel_gauge().value(), 60);
    EXPECT_FALSE(Game_Manager::isThrotle);
    throttle().set_value(1);
    run(2);
    EXPECT_TRUE(Game_Manager::isThrotle);
    // The tolerance lets exactly 9 or 10 ticks pass: 59.1 or 59.0 lie within 0.11 of 59.05, while
    // 8 or 11 ticks do not.
    EXPECT_NEAR(fuel_gauge().value(), 60 - 0.1f * 9.5f, 0.11f) << "a tick every 0.2 s since the throttle";
    throttle().set_value(0);
    const float before = fuel_gauge().value();
    run(1);
    // The flag stays set after the throttle returns to zero, so fuel goes down even with the
    // engine idle.
    EXPECT_LT(fuel_gauge().value(), before) << "once started, the gauge keeps draining";
}

TEST_F(Fuel, TheWarningStartsBelowThirtyPercentAndARefuelClearsIt) {
    Game_Manager::isThrotle = true;
    struct Case {
        float before;
        bool warns;
    };
    // The tick is taken before the comparison with 18, which is 30 % of 60: 18.2 becomes 18.1 and
    // stays quiet, 18.05 becomes 17.95 and warns. The last case ends at 0.05, low but not yet
    // empty.
    const Case cases[] = {{18.2f, false}, {18.05f, true}, {6.0f, true}, {0.15f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        fuel_gauge().set_value(c.before);
        gm().changeFuelImage();
        EXPECT_NEAR(fuel_gauge().value(), c.before - 0.1f, 1e-4f);
        EXPECT_EQ(warning(), c.warns);
        EXPECT_EQ(fill() == (Color{1, 0, 0, 1}), c.warns);
        EXPECT_EQ(gm().fuelSound->mute, !c.warns);
        EXPECT_EQ(gm().fuelAnimation->enabled(), c.warns);
        // The refill is a request flag: the next frame fills the gauge to 60, takes the warning
        // down and resets the flag. This also gives the next case a clean start.
        HeliController::refill = true;
        frame();
        EXPECT_FALSE(HeliController::refill);
        EXPECT_FLOAT_EQ(fuel_gauge().value(), 60);
        EXPECT_FALSE(warning());
        EXPECT_EQ(fill(), (Color{0, 255, 2, 1}));
        EXPECT_TRUE(gm().fuelSound->mute);
    }
}

// The aircraft is moved by code, so the run itself must end: it stops where it is, under the
// failure dialog, without the crash sequence or its interstitial.
TEST_F(Fuel, AnEmptyGaugeNearTheGroundEndsTheRunWithTheDialogAndNoCrash) {
    Game_Manager::isThrotle = true;
    throttle().set_value(1);
    run(1);
    // Less than one tick is left, so the call below empties the gauge.
    fuel_gauge().set_value(0.05f);
    rayCast::isLandDistance = true;
    // The capture has to exist before the tick that ends the run, or lines logged by that tick
    // would be missed.
    LogCapture log;
    gm().changeFuelImage();
    EXPECT_TRUE(shown("Dialogs/FailedDialog"));
    EXPECT_FALSE(shown("UICamera/HUD"));
    EXPECT_FALSE(gm().singleJoystick->active_self());
    EXPECT_TRUE(gm().rigid->freeze_all);
    EXPECT_FALSE(gm().rigid->use_gravity);
    frame();
    // The position is taken one frame after the end and compared five seconds later, with the
    // throttle still fully open.
    const Vec3 stopped = object("Player").transform().position();
    run(5);
    test::expect_near(object("Player").transform().position(), stopped);
    EXPECT_TRUE(heli().flyAudio->mute);
    EXPECT_TRUE(Game_Manager::isFailed) << "the run is lost";
    EXPECT_FALSE(shown("Player/CrashSmoke"));
    EXPECT_FALSE(shown("Player/Pilot"));
    EXPECT_FALSE(log.contains("levelfailed"));
    EXPECT_FALSE(log.contains("Interstitial"));
    EXPECT_TRUE(shown("Dialogs/FailedDialog"));
}

TEST_F(Fuel, AnEmptyGaugeInTheAirLetsTheAircraftFall) {
    Game_Manager::isThrotle = true;
    fuel_gauge().set_value(0.05f);
    // With the same empty tick as near the ground, only this flag differs: gravity takes over and
    // the run goes on without a dialog.
    rayCast::isLandDistance = false;
    gm().changeFuelImage();
    EXPECT_TRUE(gm().rigid->use_gravity);
    EXPECT_FALSE(gm().rigid->freeze_all);
    EXPECT_FALSE(shown("Dialogs/FailedDialog"));
}

TEST_F(Fuel, NoFuelIsUsedOnceTheRunHasEnded) {
    Game_Manager::isThrotle = true;
    // Each flag is set alone and cleared again, so the second pass proves that a failed run stops
    // the drain by itself. A tick would leave 29.9.
    for (bool* end : {&Game_Manager::isComplete, &Game_Manager::isFailed}) {
        *end = true;
        fuel_gauge().set_value(30);
        gm().changeFuelImage();
        EXPECT_FLOAT_EQ(fuel_gauge().value(), 30);
        *end = false;
    }
}

}  // namespace
}  // namespace rf
