// GameControllerScript over the real objective scenes: the timer table, the time display, pause and
// resume, the cleared counters, what a lost and a cleared level pay, first clears and loading.
#include <filesystem>
#include <fstream>

#include "frontend/menumanager.h"
#include "frontend/slider_mgr.h"
#include "objective/objective_flight.h"
#include "objective/objective_stick.h"
#include "objective_fixture.h"
#include "platform/render/gui.h"
#include "platform/temp_folder.h"

namespace rf {
namespace {

using G = GameControllerScript;
using test::frames;

// Plays real levels through the controller's states: the intro (isObjective), play, then pause,
// loss or clear, and isLoading on the way out. Saved keys such as mode, Sound and Cash are set
// before load(), because the controller takes them up as the level starts. Some tests act through
// taps and the back key, others call the controller's methods or set its timer directly, and the
// results are read from its fields, the saved keys and the widgets. During play the timer falls in
// whole seconds, and a frame turns it into the time text and the score that a clear later pays.
struct Controller : test::ObjectiveTest {
    // Child names under Hud/Controls, looked up with control(). Tests loop over them to check that
    // a dialog hides the whole set; after a resume the engine switch is the one that stays hidden.
    const char* controls[6] = {"Pause", "Engine ON/OFF", "Left", "Right", "Climb", "Dive"};
    bool control_shown(const char* name) { return control(name).active_in_hierarchy(); }
};

// Mode 0 reads the table at the build index and mode 1 twelve entries further on: build index 5
// gives entry 5, 340 s, or entry 17, 260 s. Mode 2 gets 1200 s at each of these levels, a value
// that is not in the table.
TEST_F(Controller, TimerLimitComesFromTheTableByBuildIndexAndMode) {
    struct Case {
        int build_index;
        int mode;
        float limit;
    } cases[] = {
        {4, 0, 340}, {4, 1, 200}, {4, 2, 1200}, {5, 0, 340}, {5, 1, 260}, {5, 2, 1200},
        {6, 0, 200}, {6, 1, 140}, {6, 2, 1200}, {7, 0, 280}, {7, 1, 240}, {7, 2, 1200},
    };
    for (const Case& c : cases) {
        prefs().set_int("mode", c.mode);
        load(c.build_index);
        EXPECT_EQ(controller().presentLevelTimer, c.limit)
            << "build index " << c.build_index << " mode " << c.mode;
    }
}

// The order of the entries matters as much as their values, since limits are found by position.
// Entry 14 is the pro limit of build index 2 because 2 + 12 = 14.
TEST_F(Controller, TableIsTheFixedOne) {
    load(4);
    const std::vector<int32_t> expected = {300, 300, 360, 360, 340, 340, 200, 280, 200, 320, 300, 240, 300,
                                           180, 120, 240, 200, 260, 140, 240, 200, 300, 300, 240, 300};
    EXPECT_EQ(controller().gameTimer, expected);
    EXPECT_EQ(controller().gameTimer[14], 120) << "pro limit of build index 2";
    EXPECT_EQ(controller().gameTimer[2], 360) << "amateur limit of build index 2";
}

// Mode 3 has no limit, so the timer starts at 0. The loss still needs a tick, and ticks come only
// in play: two seconds of intro change nothing, while 1.05 s after the start the level is lost.
TEST_F(Controller, UnknownModeLeavesTheTimerAtZeroSoTheFirstTickLosesTheLevel) {
    prefs().set_int("mode", 3);
    prefs().set_int("Cash", 250);
    load(4);
    EXPECT_EQ(controller().presentLevelTimer, 0);
    run(2);
    EXPECT_EQ(controller().currentState, G::isObjective) << "the timer waits for play";
    start_play();
    // Just over one second, so that the first whole-second tick falls inside the run.
    run(1.05);
    EXPECT_EQ(controller().currentState, G::isGameOver);
    EXPECT_TRUE(shown("ObjectiveLevel/Hud/GameOverDialogue"));
    for (const char* name : controls) EXPECT_FALSE(control_shown(name)) << name;
    EXPECT_EQ(prefs().get_int("Cash"), 250);
}

// Fractions are cut, not rounded: 59.95 s shows as 00:59 and scores 599, from 599.5. One frame is
// enough to refresh both values, even with the intro still up.
TEST_F(Controller, TimeLeftShowsAsMinutesAndSecondsAndScoresTenPerSecond) {
    struct Case {
        float seconds;
        const char* shown;
        float score;
    } cases[] = {
        {61, "01:01", 610}, {9, "00:09", 90}, {59.95f, "00:59", 599}, {600, "10:00", 6000}, {0, "00:00", 0}};
    load(4);
    for (const Case& c : cases) {
        controller().presentLevelTimer = c.seconds;
        frames(engine(), 1);
        EXPECT_EQ(controller().levelTime, c.shown) << c.seconds;
        EXPECT_EQ(controller().gameScore, c.score) << c.seconds;
    }
    // Each part is padded to two digits after its sign, so negative input keeps its minus in both
    // places.
    EXPECT_EQ(format_level_time(-1, -1), "-01:-01");
}

TEST_F(Controller, IntroPanelHoldsTheTimerUntilStartIsTapped) {
    prefs().set_int("Cash", 640);
    load(4);
    EXPECT_TRUE(shown("ObjectiveLevel/Hud/ObjectivePanel"));
    EXPECT_EQ(object("ObjectiveLevel/Hud/Readout/Score").get_component<Text>()->text, "640")
        << "the cash shows under the intro";
    run(5);
    EXPECT_EQ(controller().presentLevelTimer, 340);
    start_play();
    EXPECT_FALSE(shown("ObjectiveLevel/Hud/ObjectivePanel"));
    // A little more than three seconds gives three ticks, 340 to 337. The readout still shows the
    // value before the last tick, 338 s, which is 5 x 60 + 38.
    run(3.02);
    EXPECT_EQ(controller().presentLevelTimer, 337);
    EXPECT_EQ(object("ObjectiveLevel/Hud/Readout/Time").get_component<Text>()->text, "05:38");
}

// tap() goes through hit testing, so the first tap lands on the panel lying over the button. The
// same tap after the start reaches the button, which shows that the panel was what stopped it.
TEST_F(Controller, IntroPanelKeepsTapsFromTheControlsBehindIt) {
    load(4);
    tap(control("Pause"));
    EXPECT_EQ(controller().currentState, G::isObjective);
    EXPECT_FALSE(shown("ObjectiveLevel/Hud/PauseDialogue"));
    start_play();
    tap(control("Pause"));
    EXPECT_EQ(controller().currentState, G::isPause);
}

TEST_F(Controller, IntroEndsByItselfFifteenSecondsAfterTheStart) {
    load(4);
    // The two runs bracket the limit: 14.9 s is still intro, and 15.1 s in all is play without any
    // tap.
    run(14.9);
    EXPECT_EQ(controller().currentState, G::isObjective);
    run(0.2);
    EXPECT_EQ(controller().currentState, G::isGamePlay);
    EXPECT_FALSE(shown("ObjectiveLevel/Hud/ObjectivePanel"));
}

TEST_F(Controller, PauseHidesControlsAndFreezesTimeAndSound) {
    prefs().set_int("Cash", 730);
    load(4);
    start_play();
    // Two ticks take the limit from 340 to 338, the 05:38 that the dialog shows below.
    run(2.02);
    tap(control("Pause"));
    EXPECT_EQ(controller().currentState, G::isPause);
    EXPECT_TRUE(shown("ObjectiveLevel/Hud/PauseDialogue"));
    for (const char* name : controls) EXPECT_FALSE(control_shown(name)) << name;
    // The pause works through the time scale: frames go on, but the five seconds run below add no
    // scaled time, so the timer keeps its 338.
    EXPECT_EQ(engine().clock().time_scale(), 0);
    EXPECT_EQ(engine().service<Audio>().master_volume(), 0);
    EXPECT_EQ(object("ObjectiveLevel/Hud/PauseDialogue/Time").get_component<Text>()->text, "05:38");
    EXPECT_EQ(object("ObjectiveLevel/Hud/PauseDialogue/Score").get_component<Text>()->text, "730");
    run(5);
    EXPECT_EQ(controller().presentLevelTimer, 338) << "the timer stands still while paused";
}

TEST_F(Controller, ResumeShowsEveryControlButTheEngineSwitch) {
    load(4);
    start_play();
    tap(control("Pause"));
    tap("ObjectiveLevel/Hud/PauseDialogue/Resume");
    EXPECT_EQ(controller().currentState, G::isGamePlay);
    EXPECT_FALSE(shown("ObjectiveLevel/Hud/PauseDialogue"));
    // Resume does not simply undo the hiding done by the pause: five controls come back and the
    // engine switch does not.
    for (const char* name : controls)
        EXPECT_EQ(control_shown(name), std::string(name) != "Engine ON/OFF") << name;
    EXPECT_EQ(engine().clock().time_scale(), 1);
    EXPECT_EQ(engine().service<Audio>().master_volume(), 1);
}

// Sound is stored inverted: 1 means off. A resume must go back to the player's setting and not to
// full volume, so the master volume is 0 before the pause and after it. Action 2 of pauseElements
// is the resume.
TEST_F(Controller, ResumeWithSoundOffKeepsTheListenerSilent) {
    prefs().set_int("Sound", 1);
    load(4);
    EXPECT_EQ(engine().service<Audio>().master_volume(), 0);
    start_play();
    controller().pauseGame();
    controller().pauseElements(2);
    EXPECT_EQ(engine().service<Audio>().master_volume(), 0);
}

TEST_F(Controller, BackKeyPausesInPlayAndResumesInPause) {
    load(4);
    // Press and release each get a frame of their own, so that the next call is seen as a new
    // press and not as a key still held.
    auto press_back = [&] {
        input().key("escape", true);
        frames(engine(), 1);
        input().key("escape", false);
        frames(engine(), 1);
    };
    press_back();
    EXPECT_EQ(controller().currentState, G::isObjective) << "no pause from the intro by the back key";
    start_play();
    press_back();
    EXPECT_EQ(controller().currentState, G::isPause);
    press_back();
    EXPECT_EQ(controller().currentState, G::isGamePlay);
}

// The window lost while playing pauses as the back key does; sound stays off (the window's muting,
// then the pause's) until the player resumes, and then the player's volume returns.
TEST_F(Controller, LosingTheWindowWhilePlayingPausesAndResumeBringsTheSoundBack) {
    for (int sound_setting : {0, 1}) {
        // Both settings go through the same steps, with the expected volume taken from the
        // setting. The key is written before load() because the level start applies it.
        SCOPED_TRACE(sound_setting == 0 ? "sound on" : "sound off");
        prefs().set_int("Sound", sound_setting);
        const float volume = sound_setting == 0 ? 1.0f : 0.0f;
        load(4);
        Audio& audio = engine().service<Audio>();
        // As the desktop does when the window goes and comes back.
        auto window = [&](bool focused) {
            // Two separate effects of losing the window: the mute acts on what is heard, and the
            // focus event is what makes the controller pause.
            audio.set_window_muted(!focused);
            input().focus(focused);
            frames(engine(), 1);
        };
        window(false);
        window(true);
        EXPECT_EQ(controller().currentState, G::isObjective) << "no pause from the intro";
        EXPECT_EQ(audio.heard_volume(), volume);
        start_play();
        window(false);
        EXPECT_EQ(controller().currentState, G::isPause);
        EXPECT_TRUE(shown("ObjectiveLevel/Hud/PauseDialogue"));
        EXPECT_EQ(engine().clock().time_scale(), 0);
        window(true);
        EXPECT_EQ(controller().currentState, G::isPause) << "the player comes back to the pause dialog";
        EXPECT_EQ(audio.heard_volume(), 0) << "the pause's silence, not the volume before the window went";
        // Unlike the back key, which toggles, a lost window can only pause. A second loss
        // therefore leaves the dialog open.
        window(false);
        EXPECT_EQ(controller().currentState, G::isPause) << "losing the window again does not resume";
        window(true);
        tap("ObjectiveLevel/Hud/PauseDialogue/Resume");
        EXPECT_EQ(controller().currentState, G::isGamePlay);
        EXPECT_EQ(audio.heard_volume(), volume);
        // Only the mute is set here, without a focus event, so the pause and the resume come from
        // the taps alone. The resume restores the master volume while the window mute still
        // silences it; lifting the mute then lets the player's volume through.
        audio.set_window_muted(true);
        tap(control("Pause"));
        tap("ObjectiveLevel/Hud/PauseDialogue/Resume");
        EXPECT_EQ(audio.heard_volume(), 0) << "a resume in a window without focus stays unheard";
        audio.set_window_muted(false);
        EXPECT_EQ(audio.heard_volume(), volume);
    }
}

// The states are written directly to test the guard in pauseGame by itself. After a loss the call
// is still accepted and replaces isGameOver with isPause.
TEST_F(Controller, PauseIsRefusedOnlyWhileWaitingForStart) {
    load(4);
    controller().currentState = G::isWaitForStart;
    controller().pauseGame();
    EXPECT_EQ(controller().currentState, G::isWaitForStart);
    EXPECT_FALSE(shown("ObjectiveLevel/Hud/PauseDialogue"));
    controller().currentState = G::isGameOver;
    controller().pauseGame();
    EXPECT_EQ(controller().currentState, G::isPause);
}

// Clearing this level brings the counter of the current mode to at least 5: a stored 2 becomes 5,
// while 7 stays 7. Mode 2 touches neither counter, so its stored 3 remains.
TEST_F(Controller, ClearedCountersNeverDecrease) {
    struct Case {
        int mode;
        const char* key;
        int stored;
        int expected;
    } cases[] = {
        {1, "LevelsClearedPro", 7, 7},     {1, "LevelsClearedPro", 2, 5},     {1, "LevelsClearedPro", 5, 5},
        {0, "LevelsClearedAmature", 9, 9}, {0, "LevelsClearedAmature", 0, 5}, {2, "LevelsClearedPro", 3, 3},
        {2, "LevelsClearedAmature", 3, 3},
    };
    for (const Case& c : cases) {
        prefs().set_int("mode", c.mode);
        // The key under test gets the stored value and the other gets 0, so nothing carries over
        // from the case before.
        prefs().set_int("LevelsClearedPro", c.key == std::string("LevelsClearedPro") ? c.stored : 0);
        prefs().set_int("LevelsClearedAmature", c.key == std::string("LevelsClearedAmature") ? c.stored : 0);
        load(4);
        controller().LevelClear();
        EXPECT_EQ(prefs().get_int(c.key), c.expected) << "mode " << c.mode << " " << c.key << " " << c.stored;
    }
}

// Build index 7 with 12.75 s left pays 700 + 127 + 100 = 927, the 127.5 for time being cut to 127.
// Index 5 with no time left still pays 500 + 100 = 600.
TEST_F(Controller, ClearPaysHundredPerBuildIndexTenPerSecondLeftAndAHundred) {
    struct Case {
        int build_index;
        float seconds_left;
        int paid;
    } cases[] = {{4, 42, 920}, {5, 0, 600}, {6, 199, 2690}, {7, 12.75f, 927}};
    for (const Case& c : cases) {
        prefs().set_int("Cash", 1000);
        load(c.build_index);
        start_play();
        controller().presentLevelTimer = c.seconds_left;
        // This frame brings gameScore in line with the timer just set, before the level is
        // cleared.
        frames(engine(), 1);
        controller().LevelClear();
        // The dialog opens, and the money is paid, six seconds after the clear. 5.9 s stops just
        // before that and the next 0.2 s goes past it, so an early payment would show.
        run(5.9);
        EXPECT_EQ(prefs().get_int("Cash"), 1000) << "paid only when the dialog opens";
        EXPECT_TRUE(shown("ObjectiveLevel/Hud/WinningText"));
        run(0.2);
        EXPECT_FALSE(shown("ObjectiveLevel/Hud/WinningText"));
        EXPECT_TRUE(shown("ObjectiveLevel/Hud/LevelClearDialogue"));
        EXPECT_EQ(prefs().get_int("Cash"), 1000 + c.paid) << "build index " << c.build_index;
        EXPECT_EQ(object("ObjectiveLevel/Hud/LevelClearDialogue/Cash").get_component<Text>()->text,
                  std::to_string(1000 + c.paid));
    }
}

// The project's own objective levels start at build index 4, so index 3 needs a scene table made
// for the test. The pay is 300 + 420 + 100 = 820.
TEST_F(Controller, ClearOfBuildIndexThreeWithFortyTwoSecondsLeftPays820) {
    // The same level file at build index 3 of a table of its own.
    test::TempFolder root;
    const std::filesystem::path source = RF_SOURCE_DIR;
    // The scene root is a temporary folder whose level and templates are links to the real ones,
    // so the test plays the current level data. Only build.json is written anew, with the level
    // listed four times so that index 3 exists.
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directory_symlink(source / "scenes/templates", root / "scenes/templates");
    std::filesystem::create_symlink(source / "scenes/objective-1.json", root / "scenes/objective-1.json");
    std::ofstream(root / "scenes/build.json")
        << R"({"scenes": ["scenes/objective-1.json", "scenes/objective-1.json",
        "scenes/objective-1.json", "scenes/objective-1.json"]})";
    engine().service<Scenes>().set_root(root.path().string());
    prefs().set_int("Cash", 0);
    load(3);
    // Entry 3 of the timer table, read in mode 0 because no mode was saved. It confirms that the
    // level really runs as build index 3.
    EXPECT_EQ(controller().presentLevelTimer, 360);
    start_play();
    controller().presentLevelTimer = 42.0f;
    frames(engine(), 1);
    controller().LevelClear();
    run(6.1);
    EXPECT_EQ(prefs().get_int("Cash"), 820);
}

// A first clear sets the mission's marker and makes LockLevel the mission number; the marker then
// blocks any repeat. For mission 4, LockLevel goes from 0 to 4, and after being set to 1 it stays
// 1.
TEST_F(Controller, FirstClearsRaiseLockLevelOncePerMission) {
    struct Case {
        int level_load;
        const char* marker;
    } cases[] = {{2, "twoFirstTime"},
                 {3, "threeFirstTime"},
                 {4, "fourFirstTime"},
                 {5, "fiveFirstTime"},
                 {6, "sixObjectiveFirstTime"},
                 {7, "sevenObjectiveFirstTime"},
                 {8, "eightObjectiveFirstTime"},
                 {9, "nineObjectiveFirstTime"},
                 {10, "tenObjectiveFirstTime"}};
    load(4);
    for (const Case& c : cases) {
        prefs().set_int("LevelLoad", c.level_load);
        prefs().set_int("LockLevel", 0);
        controller().unlockingLevels();
        EXPECT_EQ(prefs().get_int(c.marker), 1) << c.marker;
        EXPECT_EQ(prefs().get_int("LockLevel"), c.level_load);
        // A value that no mission in the table would write, so a second write could not go
        // unnoticed.
        prefs().set_int("LockLevel", 1);
        controller().unlockingLevels();
        EXPECT_EQ(prefs().get_int("LockLevel"), 1) << "a second clear of mission " << c.level_load;
    }
    EXPECT_FALSE(prefs().has_key("eightFirstTime")) << "the mission manager's marker stays untouched";
}

TEST_F(Controller, MissionOneAndNoMissionChangeNoLockLevel) {
    // Values just outside the range 2 to 10 that has markers, and 0 for no mission. LockLevel
    // starts at 3 so that both a raise and a reset would show.
    for (int level_load : {0, 1, 11}) {
        prefs().set_int("LevelLoad", level_load);
        prefs().set_int("LockLevel", 3);
        load(4);
        controller().LevelClear();
        EXPECT_EQ(prefs().get_int("LockLevel"), 3) << level_load;
    }
}

// Cash goes back to what it was when the level was loaded: 500 at load, 900 during the run, 500
// after the loss. The later run checks that no delayed payment follows, as one does after a clear.
TEST_F(Controller, LostLevelPaysNothing) {
    prefs().set_int("Cash", 500);
    load(4);
    start_play();
    prefs().set_int("Cash", 900);  // whatever the run earned
    controller().gameOver();
    EXPECT_EQ(controller().currentState, G::isGameOver);
    EXPECT_EQ(prefs().get_int("Cash"), 500);
    EXPECT_EQ(object("ObjectiveLevel/Hud/GameOverDialogue/Cash").get_component<Text>()->text, "500");
    EXPECT_TRUE(shown("ObjectiveLevel/Hud/GameOverDialogue"));
    for (const char* name : controls) EXPECT_FALSE(control_shown(name)) << name;
    run(10);
    EXPECT_EQ(prefs().get_int("Cash"), 500);
}

TEST_F(Controller, StartResetsTheRunKeysAndRemembersCashAsScore) {
    prefs().set_int("Cash", 321);
    // The value 4 is there so that a 0 after loading proves a reset and not merely a key that was
    // never set.
    for (const char* key : {"Pause", "GameOver", "LevelClear"}) prefs().set_int(key, 4);
    load(5);
    EXPECT_EQ(prefs().get_int("Score"), 321);
    for (const char* key : {"Pause", "GameOver", "LevelClear"}) EXPECT_EQ(prefs().get_int(key), 0) << key;
}

// Each selection must leave exactly one object tagged Player, at the same spawn point. The speed
// tells the vehicles apart: 30, 36 and 42 for selections 0, 1 and 2.
TEST_F(Controller, SelectedVehicleIsPlacedAtTheSpawnPointAndTheCameraShown) {
    for (int vehicle : {0, 1, 2}) {
        prefs().set_int("SelectedVehicle", vehicle);
        load(6);
        SceneObject* player = controller().playerRef.get();
        ASSERT_NE(player, nullptr);
        EXPECT_TRUE(player->active_in_hierarchy());
        EXPECT_EQ(player->tag(), "Player");
        EXPECT_EQ(player->transform().position(), Vec3(0, 40, 0));
        EXPECT_EQ(engine().find_all_with_tag("Player").size(), 1u);
        EXPECT_TRUE(shown("ObjectiveLevel/ChaseCamera"));
        const float speeds[] = {30, 36, 42};
        EXPECT_EQ(player->get_component<ObjectiveFlight>()->speed, speeds[vehicle]);
    }
}

// The level music waits in tempClip while the source plays the instructions once. Starting play
// puts it back and turns looping on again.
TEST_F(Controller, MusicGivesWayToTheInstructionsUntilPlayBegins) {
    load(4);
    AudioSource& music = *object("ObjectiveLevel/Music").get_component<AudioSource>();
    EXPECT_EQ(music.clip.name(), "clip:chime");
    EXPECT_FALSE(music.loop);
    EXPECT_EQ(controller().tempClip.name(), "clip:level_music");
    start_play();
    EXPECT_EQ(music.clip.name(), "clip:level_music");
    EXPECT_TRUE(music.loop);
    EXPECT_TRUE(music.is_playing());
}

// With Music at 0 the ending's jingle replaces the level music. With 1, a clear leaves the level
// music as the clip, while a loss leaves no clip at all.
TEST_F(Controller, JinglesFollowTheMusicKey) {
    struct Case {
        int music;
        const char* after_clear;
        const char* after_loss;
    } cases[] = {{0, "clip:complete", "clip:failed"}, {1, "clip:level_music", ""}};
    for (const Case& c : cases) {
        prefs().set_int("Music", c.music);
        load(4);
        start_play();
        AudioSource& music = *object("ObjectiveLevel/Music").get_component<AudioSource>();
        controller().LevelClear();
        EXPECT_EQ(music.clip.name(), c.after_clear) << "Music " << c.music;
        load(4);
        start_play();
        // Fetched again because the reload built the scene anew; the reference from before belongs
        // to the earlier scene.
        AudioSource& again = *object("ObjectiveLevel/Music").get_component<AudioSource>();
        controller().gameOver();
        EXPECT_EQ(again.clip.name(), c.after_loss) << "Music " << c.music;
    }
}

TEST_F(Controller, RestartReloadsTheLevelBehindAProgressBar) {
    // Holding the load for at least 30 frames leaves time to look at the bar after 10. The 25
    // frames at the end then carry it past that minimum.
    engine().service<Scenes>().set_minimum_load_frames(30);
    load(5);
    start_play();
    tap(control("Pause"));
    tap("ObjectiveLevel/Hud/PauseDialogue/Restart");
    EXPECT_EQ(controller().currentState, G::isLoading);
    EXPECT_TRUE(shown("ObjectiveLevel/Hud/LoadingBG"));
    EXPECT_EQ(controller().loadingProgress->build_index(), 5);
    frames(engine(), 10);
    // Copied as a number, since the reload replaces the controller it comes from.
    const float counter = controller().counter;
    EXPECT_GT(counter, 0);
    EXPECT_LT(counter, 60);
    const auto& items = engine().service<Gui>().draw_list();
    ASSERT_EQ(items.size(), 3u);
    // The counter is a percentage of the screen width. At 50 the truck would stand at x 640, 128
    // wide, in the bottom tenth of the screen, from y 648 to 720.
    const float w = 1280, h = 720, f = counter / 100;
    // The list is in drawing order, so the indices check the layering as well: a later quad covers
    // an earlier one.
    auto quad = [&](size_t i) { return std::get<OverlayQuad>(items[i]); };
    EXPECT_EQ(quad(0).rect, (Rect{0, 0.9f * h, w, 0.1f * h}));
    EXPECT_EQ(quad(0).texture, TextureRef::load("panel").image()) << "blackBG first";
    EXPECT_EQ(quad(1).rect, (Rect{f * w, 0.9f * h, 0.1f * w, 0.1f * h}));
    EXPECT_EQ(quad(1).texture, TextureRef::load("icon_boost_2").image()) << "then the truck";
    EXPECT_EQ(quad(2).rect, (Rect{0, 0.9f * h, f * w, 0.1f * h}));
    EXPECT_EQ(quad(2).texture, TextureRef::load("button").image()) << "then blueBG";
    frames(engine(), 25);
    EXPECT_EQ(engine().service<Scenes>().current_build_index(), 5);
    EXPECT_EQ(controller().currentState, G::isObjective) << "a fresh run of the level";
    EXPECT_TRUE(engine().service<Gui>().draw_list().empty());
}

// The counter gains 60 in the first 119 frames, then 20 in 400, about 0.05 a frame, then 10 in
// 1000, about 0.01 a frame. The huge minimum keeps the load from finishing while this is measured.
TEST_F(Controller, ProgressBarSlowsDownTowardsTheEnd) {
    load(4);
    engine().service<Scenes>().set_minimum_load_frames(100000);
    controller().gameOverMenu(1);
    frames(engine(), 119);
    EXPECT_FLOAT_EQ(controller().counter, 60);
    frames(engine(), 400);
    EXPECT_NEAR(controller().counter, 80, 0.01f);
    frames(engine(), 1000);
    EXPECT_NEAR(controller().counter, 90, 0.05f);
}

// The dialogs' actions that leave for the first scene; the hangar action asks the menu for its hangar.
struct LeaveAction {
    // A pointer to a member function, so that one table covers the three dialogs' handlers; it is
    // called on the current controller.
    void (G::*menu)(int32_t);
    // The number means something only together with its handler: 2 is the hangar for
    // levelClearMenu, resume for pauseElements and nothing for gameOverMenu.
    int action;
    // The value expected in menumanager::isLevelSelection after the action. Despite its name, that
    // flag is what asks the menu for the hangar page.
    bool to_hangar;
};
constexpr LeaveAction k_leave_actions[] = {{&G::pauseElements, 0, false},
                                           {&G::levelClearMenu, 0, false},
                                           {&G::levelClearMenu, 2, true},
                                           {&G::gameOverMenu, 0, false}};

TEST_F(Controller, MenuActionsLeaveForTheFirstScene) {
    for (const LeaveAction& c : k_leave_actions) {
        // The flag is static and outlives a load, so the hangar case would otherwise leak into the
        // case after it.
        menumanager::isLevelSelection = false;
        load(4);
        // Keeps the load unfinished, so that the state and the target can be read before the scene
        // changes.
        engine().service<Scenes>().set_minimum_load_frames(100000);
        (controller().*c.menu)(c.action);
        EXPECT_EQ(controller().currentState, G::isLoading);
        EXPECT_EQ(controller().loadingProgress->build_index(), 0);
        EXPECT_EQ(menumanager::isLevelSelection, c.to_hangar);
    }
}

// A level opened from the carousel left its build index with the loader; every way out must still
// end in the main menu (on its hangar page for the level-clear's hangar action), not in the level.
TEST_F(Controller, LeavingALevelOpenedFromTheCarouselReachesTheMainMenu) {
    int level = 4;
    for (const LeaveAction& c : k_leave_actions) {
        SCOPED_TRACE("build index " + std::to_string(level) + ", action " + std::to_string(c.action));
        // Each case gets an app start of its own. The old engine is destroyed before the new one
        // is built, and prefs and statics are set only after the reset, so nothing from the case
        // before remains.
        engine_ptr.reset();
        engine_ptr = std::make_unique<Engine>(EngineOptions{});
        TypeRegistry::instance().reset_app_state();
        prefs().set_int("claimcash", 1);
        sliderMgr::levelIndex = level;  // as the carousel's card left it
        load(level);
        (controller().*c.menu)(c.action);
        Scenes& scenes = engine().service<Scenes>();
        // The way out goes through build index 0 to the menu at index 1, so the test waits for the
        // second scene, for 600 frames at most.
        for (int i = 0; i < 600 && scenes.current_build_index() != 1; ++i) frames(engine(), 1);
        ASSERT_EQ(scenes.current_build_index(), 1);
        frames(engine(), 2);
        EXPECT_FALSE(menumanager::isLevelSelection) << "the menu took the hangar request";
        ASSERT_NE(menumanager::Instance.get(), nullptr);
        EXPECT_EQ(menumanager::Instance->planeSelection->active_self(), c.to_hangar);
        EXPECT_EQ(menumanager::Instance->mainmenu->active_self(), !c.to_hangar);
        // Steps through 4, 5, 6 and 7 and back to 4, so the four actions are each tried from a
        // different level.
        level = level == 7 ? 4 : level + 1;
    }
}

TEST_F(Controller, UnknownMenuActionsDoNothing) {
    load(4);
    start_play();
    // One number below the range, the first one above it and one far above. Each is given to all
    // three handlers, and none may change the state or begin a load.
    for (int action : {-1, 3, 7}) {
        controller().pauseElements(action);
        controller().levelClearMenu(action);
        controller().gameOverMenu(action);
        EXPECT_EQ(controller().currentState, G::isGamePlay) << action;
        EXPECT_FALSE(controller().loadingProgress);
    }
    controller().gameOverMenu(2);
    EXPECT_FALSE(controller().loadingProgress) << "the game-over dialog has no hangar action";
}

}  // namespace
}  // namespace rf
