// Keyboard flying, the control settings and the pause on leaving the window, in the gameplay scene:
// every key moves the same control value the touch controls move.
#include <cmath>

#include "aircraft/aircraft_handle.h"
#include "aircraft/control_input.h"
#include "aircraft/control_settings.h"
#include "mission_fixture.h"
#include "platform/render/gui.h"
#include "platform/ui/gui_texture.h"

namespace rf {
namespace {

// Feeds keys, touches, pad input, tilt and focus changes into the simulated input and checks what
// reaches the flight. Steering by key, finger or pad ends in the static
// `Aircraft_Handle::position`, the throttle inputs move the HUD's throttle, and boost, hold and
// pause show in the aircraft's and `Game_Manager`'s flags. Input is read when a frame runs, so a
// test sends an event, advances time and then looks. The later tests cover the stored control
// settings, first as plain arithmetic on stick values and then by their effect on a flight.
struct Controls : test::MissionTest {
    void SetUp() override {
        fly(2);
        run(0.2);
    }
    // Leaves the key down on return, so a test can run on with it held and must call `release`
    // itself.
    void hold(const char* key, double seconds) {
        input().key(key, true);
        run(seconds);
    }
    void release(const char* key) {
        input().key(key, false);
        frame();
    }
    // Down for one frame and up for the next, so the game sees both edges. Sending both without a
    // frame between them could hide the press.
    void press(const char* key) {
        input().key(key, true);
        frame();
        release(key);
    }
    float heading() { return object("Player").transform().local_euler().y; }
};

TEST_F(Controls, SteeringKeysRampTheStickAndLetGo) {
    struct Case {
        const char* key;
        Vec2 full;
    };
    for (Case c : {Case{"right", {1, 0}}, Case{"d", {1, 0}}, Case{"left", {-1, 0}}, Case{"a", {-1, 0}},
                   Case{"up", {0, 1}}, Case{"w", {0, 1}}, Case{"down", {0, -1}}, Case{"s", {0, -1}}}) {
        SCOPED_TRACE(c.key);
        hold(c.key, 2 * test::k_frame);
        const Vec2 early = Aircraft_Handle::position;
        // The dot product measures travel in the expected direction, so one pair of limits serves
        // all keys: for "left", a stick at (-0.1, 0) against (-1, 0) gives 0.1.
        EXPECT_GT(glm::dot(early, c.full), 0.05f) << "it moves at once";
        EXPECT_LT(glm::dot(early, c.full), 0.2f) << "not a jump to full deflection";
        run(0.5);
        EXPECT_NEAR(Aircraft_Handle::position.x, c.full.x, 1e-4);
        EXPECT_NEAR(Aircraft_Handle::position.y, c.full.y, 1e-4);
        release(c.key);
        run(0.25);
        // Compared exactly: any remainder would also give the next key in the table a head start.
        EXPECT_EQ(Aircraft_Handle::position, Vec2(0)) << "back at rest";
    }
}

TEST_F(Controls, AFingerOnTheStickWinsOverTheKeys) {
    hold("right", 0.5);
    const Rect r = object("Joystick").get_component<GuiTexture>()->pixel_inset;
    const Vec2 middle{r.x + r.width / 2, r.y + r.height / 2};
    input().touch(3, TouchPhase::began, middle);
    frame();
    // Drags the same finger a full stick height upwards, far enough for full deflection. "right"
    // is still held, so x at 0 shows that the finger replaces the keys and is not added to them.
    input().touch(3, TouchPhase::moved, middle + Vec2(0, r.height));
    frame();
    EXPECT_EQ(Aircraft_Handle::position.x, 0);
    EXPECT_NEAR(Aircraft_Handle::position.y, 1, 1e-5);
}

TEST_F(Controls, ThrottleBoostAndHoldKeysWorkTheHudControls) {
    hold("e", 1);
    EXPECT_NEAR(throttle().value(), 0.5f, 0.02f) << "half a throttle a second";
    // "e" is still down; at half a throttle a second this would reach 1.5, so it also tests the
    // upper stop.
    run(2);
    EXPECT_EQ(throttle().value(), throttle().max_value());
    release("e");
    // Half a second down at the same rate takes the full throttle from 1 to 0.75.
    hold("q", 0.5);
    release("q");
    EXPECT_NEAR(throttle().value(), 0.75f, 0.02f);
    // Emptying 0.75 takes 1.5 s; the rest of the 3 s presses against the lower stop.
    hold("left ctrl", 3);
    EXPECT_EQ(throttle().value(), throttle().min_value());
    release("left ctrl");

    // Boost is a toggle, switched by each press, whereas hold, tested below, lasts only while its
    // key is down.
    press("space");
    EXPECT_TRUE(heli().isBoost);
    EXPECT_TRUE(shown("UICamera/HUD/Boost/XX"));
    press("space");
    EXPECT_FALSE(heli().isBoost);

    hold("x", 0.1);
    EXPECT_TRUE(heli().buttonHold);
    EXPECT_EQ(heli().speedBoost, 0);
    release("x");
    EXPECT_FALSE(heli().buttonHold);
}

TEST_F(Controls, PPausesAndResumesAsTheBackKeyDoes) {
    press("p");
    EXPECT_TRUE(Game_Manager::isPause);
    EXPECT_EQ(clock().time_scale(), 0);
    EXPECT_TRUE(shown("Dialogs/PauseDialog"));
    EXPECT_FALSE(shown("UICamera/HUD"));
    // Game time stands still here, so the key that resumes must be read independently of the time
    // scale.
    press("p");
    EXPECT_FALSE(Game_Manager::isPause);
    EXPECT_EQ(clock().time_scale(), 1);
    EXPECT_TRUE(shown("UICamera/HUD"));
}

TEST_F(Controls, F1ShowsTheKeyHelpOverTheFlight) {
    press("f1");
    EXPECT_TRUE(heli().help_shown());
    bool listed = false;
    // The draw list mixes kinds of overlay item; only the texts are searched, and one known entry
    // stands for the whole help.
    for (const OverlayItem& item : engine().service<Gui>().draw_list())
        if (auto* t = std::get_if<OverlayText>(&item))
            listed |= t->text.find("throttle up") != std::string::npos;
    EXPECT_TRUE(listed);
    press("f1");
    EXPECT_FALSE(heli().help_shown());
}

TEST_F(Controls, LeavingTheWindowWhileFlyingPausesWithoutAnAd) {
    LogCapture log;
    input().focus(false);
    frame();
    EXPECT_TRUE(Game_Manager::isPause);
    EXPECT_EQ(clock().time_scale(), 0);
    EXPECT_TRUE(shown("Dialogs/PauseDialog"));
    // Focus returns and goes again with no frame between, while the game is already paused. A
    // handler that toggled the pause would resume the flight here.
    input().focus(true);
    input().focus(false);
    frame();
    EXPECT_TRUE(Game_Manager::isPause) << "leaving again does not resume";
    EXPECT_FALSE(log.contains("Interstitial"));
}

TEST_F(Controls, LeavingTheWindowOutsideFlightDoesNotPause) {
    // The fixture has already flown past the intro, so the test needs a fresh app to catch it
    // running.
    restart({});
    start(2);  // the intro is running
    input().focus(false);
    frame();
    EXPECT_FALSE(Game_Manager::isPause);
    // Ends the intro, leaving `isComplete` as the reason why the second loss of focus does not
    // pause.
    gm().skip();
    Game_Manager::isComplete = true;
    input().focus(false);
    frame();
    EXPECT_FALSE(Game_Manager::isPause);
}

TEST_F(Controls, PadStickTriggersAndButtonsWorkTheSameControls) {
    input().pad_connected(true);
    // The expected 0.5 fits a floor of 0.1 with the remaining travel stretched to the full range:
    // (0.55 - 0.1) / 0.9. The pad's y axis points down, hence -1 for a push up.
    input().pad_axis("leftx", 0.55f);
    input().pad_axis("lefty", -1);  // pushed up
    frame();
    EXPECT_NEAR(Aircraft_Handle::position.x, 0.5f, 1e-5) << "past the pad's noise floor, no ramp";
    EXPECT_NEAR(Aircraft_Handle::position.y, 1, 1e-5);
    input().pad_axis("leftx", 0.05f);
    input().pad_axis("lefty", 0);
    frame();
    EXPECT_EQ(Aircraft_Handle::position, Vec2(0)) << "a resting pad stick is no input";

    input().pad_axis("righttrigger", 1);
    // A fully pressed trigger moves the throttle at the keys' rate, half a throttle a second.
    run(1);
    EXPECT_NEAR(throttle().value(), 0.5f, 0.02f);
    input().pad_axis("righttrigger", 0);
    input().pad_axis("lefttrigger", 1);
    run(2);
    EXPECT_EQ(throttle().value(), throttle().min_value());
    input().pad_axis("lefttrigger", 0);

    press("pad y");
    EXPECT_TRUE(heli().isBoost);
    hold("pad x", 0.1);
    EXPECT_TRUE(heli().buttonHold);
    release("pad x");
    EXPECT_FALSE(heli().buttonHold);

    press("pad start");
    EXPECT_TRUE(Game_Manager::isPause);
    press("pad start");
    EXPECT_FALSE(Game_Manager::isPause);
    press("pad b");
    EXPECT_TRUE(Game_Manager::isPause) << "B is the back key";
}

TEST_F(Controls, UnpluggingThePadLetsGoOfEverything) {
    input().pad_connected(true);
    input().pad_axis("leftx", 1);
    hold("pad x", 0.1);
    ASSERT_TRUE(heli().buttonHold);
    // No centred axis and no button release is sent, so the disconnection alone has to clear both.
    input().pad_connected(false);
    frame();
    frame();
    EXPECT_EQ(Aircraft_Handle::position, Vec2(0));
    EXPECT_FALSE(heli().buttonHold);
}

TEST(ControlSettingsShape, DeadZoneCurveRateAndInversion) {
    struct Case {
        const char* what;
        ControlSettings s;
        Vec2 raw, want;
    };
    // Builds default settings with one field changed, so each row tests a single rule.
    auto with = [](auto change) {
        ControlSettings s;
        change(s);
        return s;
    };
    // The sums behind the rows: a dead zone of 0.2 turns 0.6 into (0.6 - 0.2) / 0.8 = 0.5 and
    // leaves -1 alone; a rate of 1.5 turns 0.5 into 0.75 and 0.2 into 0.3; a rate of 2 lets the
    // turn reach 2 but stops pitch at -1 instead of -1.6; full expo cubes the input, 0.5 to 0.125,
    // while full deflection stays full.
    const Case cases[] = {
        {"defaults pass the stick through", {}, {0.37f, -0.81f}, {0.37f, -0.81f}},
        {"dead zone swallows small input", with([](auto& s) { s.dead_zone = 0.2f; }), {0.1f, -0.15f}, {0, 0}},
        {"dead zone keeps full deflection",
         with([](auto& s) { s.dead_zone = 0.2f; }),
         {0.6f, -1},
         {0.5f, -1}},
        {"inversion flips pitch only",
         with([](auto& s) { s.invert_pitch = true; }),
         {0.5f, 0.4f},
         {0.5f, -0.4f}},
        {"rate scales the turn", with([](auto& s) { s.rate = 1.5f; }), {0.5f, 0.2f}, {0.75f, 0.3f}},
        {"rate never pitches past full", with([](auto& s) { s.rate = 2; }), {1, -0.8f}, {2, -1}},
        {"expo softens the centre", with([](auto& s) { s.expo = 1; }), {0.5f, -1}, {0.125f, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2 got = c.s.shape(c.raw);
        EXPECT_NEAR(got.x, c.want.x, 1e-5);
        EXPECT_NEAR(got.y, c.want.y, 1e-5);
    }
}

// Starts no flight in advance, because the tests store their settings before calling `fly`.
struct ControlPrefs : test::MissionTest {};

TEST_F(ControlPrefs, NothingStoredLeavesTheDefaultsAndStoredValuesAreClamped) {
    EXPECT_TRUE(ControlSettings::load(prefs()).is_default());
    // The store holds whole numbers with 100 as the normal rate, so 900 asks for nine times that
    // and is cut to 2. The negative dead zone is raised to 0.
    prefs().set_int(ControlSettings::rate_key, 900);
    prefs().set_int(ControlSettings::dead_zone_key, -5);
    prefs().set_int(ControlSettings::invert_key, 1);
    const ControlSettings s = ControlSettings::load(prefs());
    EXPECT_EQ(s.rate, 2);
    EXPECT_EQ(s.dead_zone, 0);
    EXPECT_TRUE(s.invert_pitch);
    ControlSettings round_trip = s;
    round_trip.expo = 0.3f;
    round_trip.save(prefs());
    // Compared exactly, so the trip through the stored whole number must give back the same float.
    EXPECT_EQ(ControlSettings::load(prefs()).expo, 0.3f);
}

TEST_F(ControlPrefs, ALargerRateTurnsFasterAndInversionFlipsPitch) {
    // Returns the change in pitch as x and in heading as y over 1.5 s with the key held; z is
    // unused. Each call restarts the app, so runs do not inherit each other's settings or
    // attitude.
    auto fly_with = [&](int rate, bool invert, const char* key) {
        restart({});
        prefs().set_int(ControlSettings::rate_key, rate);
        prefs().set_int(ControlSettings::invert_key, invert);
        fly(2);
        run(0.2);
        throttle().set_value(1);
        run(2);
        const Vec3 before = object("Player").transform().local_euler();
        input().key(key, true);
        run(1.5);
        const Vec3 after = object("Player").transform().local_euler();
        // Euler angles wrap, so plain subtraction would misread a turn from 350 to 10 degrees as
        // -340 instead of 20.
        return Vec3(delta_angle(before.x, after.x), delta_angle(before.y, after.y), 0);
    };
    auto turned = [&](int rate) { return fly_with(rate, false, "right").y; };
    const float normal = turned(100), fast = turned(150);
    EXPECT_GT(normal, 5);
    // The rate is one and a half times the normal one; asking for 1.3 leaves room for a response
    // that is not strictly proportional.
    EXPECT_GT(fast, normal * 1.3f);
    const float dive = fly_with(100, false, "up").x, inverted = fly_with(100, true, "up").x;
    EXPECT_GT(dive, 5) << "up pushes the nose down";
    EXPECT_LT(inverted, -5) << "inverted, up pulls it up";
}

TEST_F(ControlPrefs, TheLeftHandedLayoutMirrorsTheStickAndTheHudControls) {
    prefs().set_int(ControlSettings::stick_left_key, 1);
    fly(2);
    run(0.2);
    const float w = float(engine().service<Screen>().width());
    EXPECT_NEAR(object("Joystick").get_component<GuiTexture>()->pixel_inset.x, 0.07f * w, 0.5f);
    for (const char* name : {"Throttle", "Boost", "Hold", "Calibrate", "Camera"}) {
        const std::string path = std::string("UICamera/HUD/") + name;
        // `x` is the control's left edge, so passing puts the whole control in the right half.
        EXPECT_GT(object(path.c_str()).get_component<UiRect>()->rect().x, w / 2) << name;
    }
}

TEST_F(ControlPrefs, TiltSteersFromThePoseItWasSwitchedOnIn) {
    prefs().set_int(ControlSettings::tilt_key, 1);
    // Must be set before the flight starts, since the pose held when tilt comes into use becomes
    // the zero point.
    input().acceleration({0.3f, 0, -0.95f});  // the player holds the device tilted
    fly(2);
    run(0.2);
    throttle().set_value(1);
    run(2);
    EXPECT_NEAR(heli().joyPos.x, 0, 1e-3) << "that pose is the rest pose";
    input().acceleration({0.55f, 0, -0.85f});
    run(2);
    EXPECT_GT(heli().joyPos.x, 0.2f) << "tilting right from there turns right";
    input().key("t", true);  // re-centre here
    frame();
    input().key("t", false);
    // Gives the steering time to settle back. The device has not moved since the turn, so only the
    // new rest pose can bring it to zero.
    run(3);
    EXPECT_NEAR(heli().joyPos.x, 0, 0.05f);
}

TEST_F(ControlPrefs, HandlingByAircraftFollowsTheHangarBarsOnlyWhenAskedFor) {
    auto top_speed = [&](bool by_aircraft, int aircraft) {
        restart({});
        prefs().set_int("SelectedVehicle", aircraft);
        prefs().set_int(ControlSettings::handling_key, by_aircraft);
        fly(2);
        run(0.2);
        throttle().set_value(1);
        // Long enough to settle at top speed, so the result does not depend on acceleration.
        run(20);
        return heli().speed;
    };
    EXPECT_NEAR(top_speed(false, 2), 1, 1e-3) << "off: every aircraft flies alike";
    EXPECT_NEAR(top_speed(true, 0), 1, 1e-3) << "the first aircraft is the reference";
    EXPECT_NEAR(top_speed(true, 2), 1.25f, 1e-3) << "a quarter bar more speed";
}

}  // namespace
}  // namespace rf
