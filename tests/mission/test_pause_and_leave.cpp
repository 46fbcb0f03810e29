// The back key and the pause and resume buttons, and the three buttons that leave the scene:
// their ad calls, the menu flags, the scene they load and the tilt calibration they zero.
#include "aircraft/accelerometer_calibrator.h"
#include "mission_fixture.h"

namespace rf {
namespace {

// Drives the pause and leave controls of a running mission and checks the flag, the time scale,
// the dialogs and the ad calls they cause. The back key and the pause button reach the same paused
// view, but only the button asks for ads. The fixture derived from this one follows a button until
// the next scene stands in place of the old, and its tests read the new scene after that wait.
struct Pause : test::MissionTest {
    bool banner() { return !engine().service<AdNetworks>().state()["google"]["banner"].is_null(); }
    // The HUD, the joystick and the radar view, as one shown-or-hidden state.
    void expect_flying_view(bool shown_now) {
        EXPECT_EQ(shown("UICamera/HUD"), shown_now);
        EXPECT_EQ(gm().singleJoystick->active_self(), shown_now);
        EXPECT_EQ(gm().radarCamera->active_self(), shown_now);
        EXPECT_EQ(shown("Dialogs/PauseDialog"), !shown_now);
    }
};

TEST_F(Pause, BackKeyPausesAndResumesWithoutAdsOrSound) {
    fly(2);
    run(0.5);
    LogCapture log;
    press_back();
    EXPECT_TRUE(Game_Manager::isPause);
    EXPECT_EQ(clock().time_scale(), 0);
    expect_flying_view(false);
    // Taken while paused, so the exact comparison after two more seconds holds only if no time at
    // all is taken off.
    const float left = gm().timercontrol;
    run(2);
    EXPECT_EQ(gm().timercontrol, left) << "the clock stands still";
    press_back();
    EXPECT_FALSE(Game_Manager::isPause);
    EXPECT_EQ(clock().time_scale(), 1);
    expect_flying_view(true);
    // Nothing is run between the second key press and this check, so the press itself includes a
    // frame in which the clock moves again.
    EXPECT_LT(gm().timercontrol, left);
    EXPECT_FALSE(log.contains("Interstitial"));
    EXPECT_FALSE(banner());
}

// Each of the two end flags is set by hand in its own fresh run, and either one alone must stop
// the back key.
TEST_F(Pause, BackKeyIsIgnoredOnceTheRunHasEnded) {
    for (bool* end : {&Game_Manager::isComplete, &Game_Manager::isFailed}) {
        restart({});
        fly(2);
        run(0.5);
        *end = true;
        press_back();
        EXPECT_FALSE(Game_Manager::isPause);
        EXPECT_FALSE(shown("Dialogs/PauseDialog"));
        EXPECT_EQ(clock().time_scale(), 1);
    }
}

TEST_F(Pause, PauseButtonAsksForAGoogleInterstitialAndShowsTheBanner) {
    fly(2);
    LogCapture log;
    gm().onPauseClick();
    EXPECT_TRUE(Game_Manager::isPause);
    EXPECT_EQ(clock().time_scale(), 0);
    // No interstitial is ready in the test, so this log line is the sign that one was asked for,
    // and a count of 1 means a single request.
    EXPECT_EQ(log.count("Interstitial is not ready yet"), 1u);
    EXPECT_TRUE(banner());
    frame();
    expect_flying_view(false);
    gm().onResumeClick();
    EXPECT_FALSE(Game_Manager::isPause);
    EXPECT_EQ(clock().time_scale(), 1);
    EXPECT_FALSE(banner());
    frame();
    expect_flying_view(true);
}

// The second click turns the flag back but does not resume: time stays at 0 and the dialog stays
// open until the resume button is used.
TEST_F(Pause, PauseButtonWhilePausedOnlyClearsTheFlag) {
    fly(2);
    gm().onPauseClick();
    // Starts after the first click, whose own request for an interstitial would otherwise be
    // found.
    LogCapture log;
    gm().onPauseClick();
    EXPECT_FALSE(Game_Manager::isPause);
    EXPECT_EQ(clock().time_scale(), 0);
    EXPECT_TRUE(shown("Dialogs/PauseDialog"));
    EXPECT_FALSE(log.contains("Interstitial"));
}

struct Leave : Pause {
    // Runs frames until a new scene has started in place of this one.
    bool wait_for_new_scene() {
        // The reference turns empty when the old manager is destroyed. The scene index alone would
        // not do: a restart loads the same scene again, so the index could look right before
        // anything had changed.
        Ref<Game_Manager> old(Game_Manager::Instance());
        return run_until([&] { return !old && engine().service<Scenes>().current_build_index() >= 0; }, 10);
    }
};

// Menu and next both load scene 1 and differ in the flag they set for the menu; restart sets
// neither. The run is paused first and given a calibration other than zero, so that the reset of
// both can be seen.
TEST_F(Leave, EachButtonZeroesTheTiltCalibrationAndLoadsItsScene) {
    struct Case {
        const char* name;
        void (Game_Manager::*press)();
        int scene;
        bool main, next;
    };
    const Case cases[] = {{"restart", &Game_Manager::onRestartClick, 2, false, false},
                          {"menu", &Game_Manager::onMenuClick, 1, true, false},
                          {"next", &Game_Manager::onNextClick, 1, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart({});
        fly(3);
        gm().onPauseClick();
        AccelerometerCalibrator::CalliberatedInput = Vec3(0.2f, -0.4f, 0.1f);
        (gm().*c.press)();
        // These checks come before a further frame: the button does this part at once, and the
        // scene change follows in the wait.
        EXPECT_EQ(AccelerometerCalibrator::CalliberatedInput, Vec3(0));
        EXPECT_EQ(clock().time_scale(), 1);
        EXPECT_FALSE(shown("Dialogs/PauseDialog"));
        EXPECT_TRUE(shown("Dialogs/LoadingScreen"));
        EXPECT_EQ(menumanager::main, c.main);
        EXPECT_EQ(menumanager::next, c.next);
        ASSERT_TRUE(wait_for_new_scene());
        EXPECT_EQ(engine().service<Scenes>().current_build_index(), c.scene);
    }
}

TEST_F(Leave, RestartReloadsTheSameMissionFromItsStart) {
    fly(3);
    // Moves the run on and gives it a score, so that a clock of 70 and a score of 0 afterwards can
    // come only from a new start.
    run(20);
    Game_Manager::score = 2;
    gm().onRestartClick();
    ASSERT_TRUE(wait_for_new_scene());
    frame();
    EXPECT_EQ(prefs().get_int("LevelLoad"), 3);
    EXPECT_TRUE(shown("Levels/Level3"));
    EXPECT_FLOAT_EQ(gm().timercontrol, 70);
    EXPECT_FALSE(Game_Manager::islevelstart) << "the intro runs again";
    EXPECT_EQ(Game_Manager::score, 0);
}

}  // namespace
}  // namespace rf
