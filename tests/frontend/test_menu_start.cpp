// The menu's start: first-run defaults, the welcome bonus, the audio switches, and the flags that
// pick the first page.
#include "menu_fixture.h"

namespace rf::test {
namespace {

using MenuStart = MenuTest;

// The test stores nothing first, so the values read here come from the start itself. has_key is
// what proves the write, because a 0 alone could also be the default for a missing key. For both
// switches a stored 0 means on and 1 means off.
TEST_F(MenuStart, FirstStartWritesTheSwitchesAndShowsTheWelcomePanel) {
    start_menu();
    EXPECT_EQ(prefs().get_int("FirstTime"), 1);
    EXPECT_TRUE(prefs().has_key("Sound"));
    EXPECT_TRUE(prefs().has_key("Music"));
    EXPECT_EQ(prefs().get_int("Sound"), 0);
    EXPECT_EQ(prefs().get_int("Music"), 0);
    EXPECT_TRUE(shown(welcome));
    EXPECT_FALSE(shown(main_page));
    EXPECT_FALSE(shown(canvas + "Loading"));
    // shown_self asks for the indicator's own state. The settings page above it is closed at this
    // point, so shown would be false for both indicators.
    EXPECT_TRUE(shown_self(settings_page + "/SoundSwitch/On")) << "the indicators keep the scene's state";
    EXPECT_FALSE(shown_self(settings_page + "/SoundSwitch/Off"));
    EXPECT_EQ(engine().clock().time_scale(), 1);
}

TEST_F(MenuStart, TheStartTakesTheTimeScaleAndTheGlobalPauseBackFromAMission) {
    // Both values belong to engine services, not to the menu's scene, so a mission can leave them
    // behind. Without the reset the menu would start with its time stopped and its sound paused.
    engine().clock().set_time_scale(0);
    audio().set_paused(true);
    start_menu();
    EXPECT_EQ(engine().clock().time_scale(), 1);
    EXPECT_FALSE(audio().paused());
}

TEST_F(MenuStart, TheWelcomeBonusSetsTheCashOnceAndClosesAfterOneSecond) {
    // A non-zero balance separates setting from adding: 35 must become 200, not 235.
    prefs().set_int("Cash", 35);
    start_menu();
    tap(welcome + "/ClaimButton");
    EXPECT_EQ(prefs().get_int("Cash"), 200) << "set, not added";
    EXPECT_EQ(prefs().get_int("claimcash"), 1);
    EXPECT_EQ(prefs().get_int("get_claim"), 1);
    EXPECT_TRUE(shown("ClaimSound"));
    EXPECT_TRUE(component<AudioSource>("ClaimSound").is_playing())
        << "the bonus is heard because it is shown";
    // The two runs bracket the delay: the panel is still up about 0.9 s after the tap and gone at
    // about 1.05 s.
    run(0.9);
    EXPECT_TRUE(shown(welcome));
    run(0.15);
    EXPECT_FALSE(shown(welcome));
    EXPECT_TRUE(shown(main_page));
}

TEST_F(MenuStart, ASecondPressBeforeTheCloseWritesNothingAndSchedulesItsOwnClose) {
    start_menu();
    tap(welcome + "/ClaimButton");
    run(0.5);
    // Puts a value in the store that the bonus would overwrite, so a second payment would show as
    // 200.
    prefs().set_int("Cash", 700);
    tap(welcome + "/ClaimButton");
    EXPECT_EQ(prefs().get_int("Cash"), 700);
    // About 1.05 s after the first press: its close is over, while the one from the second press
    // is due at about 1.5 s.
    run(0.55);
    EXPECT_TRUE(shown(main_page)) << "the first close";
    // The first close has already hidden the panel, so it is put back by hand to give the second
    // close something visible to do. The next run ends at about 1.55 s, just past it.
    object(welcome).set_active(true);
    object(main_page).set_active(false);
    run(0.5);
    EXPECT_FALSE(shown(welcome)) << "the second close, 1 s after the second press";
}

TEST_F(MenuStart, AClaimedBonusOpensOnTheMainPage) {
    prefs().set_int("claimcash", 1);
    start_menu();
    EXPECT_FALSE(shown(welcome));
    EXPECT_TRUE(shown(main_page));
}

TEST_F(MenuStart, OnlyAStoredOneSkipsTheWelcomePanel) {
    prefs().set_int("claimcash", 2);
    start_menu();
    EXPECT_TRUE(shown(welcome));
    EXPECT_FALSE(shown(main_page));
}

TEST_F(MenuStart, SoundStoredOffShowsTheOffIndicatorAndLeavesTheMasterVolume) {
    prefs().set_int("FirstTime", 1);
    prefs().set_int("Sound", 1);
    // 0.4 is neither of the two volumes the switch sets, 0 and 1, so any write during the start
    // would be noticed.
    audio().set_master_volume(0.4f);
    start_menu();
    EXPECT_FALSE(shown_self(settings_page + "/SoundSwitch/On"));
    EXPECT_TRUE(shown_self(settings_page + "/SoundSwitch/Off"));
    EXPECT_FLOAT_EQ(audio().master_volume(), 0.4f);

    menu().switchSoundStatus();
    EXPECT_FLOAT_EQ(audio().master_volume(), 1);
    EXPECT_EQ(prefs().get_int("Sound"), 0);
    EXPECT_TRUE(shown_self(settings_page + "/SoundSwitch/On"));
    EXPECT_FALSE(shown_self(settings_page + "/SoundSwitch/Off"));

    menu().switchSoundStatus();
    EXPECT_FLOAT_EQ(audio().master_volume(), 0);
    EXPECT_EQ(prefs().get_int("Sound"), 1);
    EXPECT_FALSE(shown_self(settings_page + "/SoundSwitch/On"));
    EXPECT_TRUE(shown_self(settings_page + "/SoundSwitch/Off"));
}

// The start and the switch read the value differently. The start shows the off indicator for 1
// alone, so 7 leaves on showing, while the press takes any non-zero value as off and moves to 0
// with full volume.
TEST_F(MenuStart, AnySoundValueButZeroCountsAsOff) {
    prefs().set_int("FirstTime", 1);
    prefs().set_int("Sound", 7);
    start_menu();
    EXPECT_TRUE(shown_self(settings_page + "/SoundSwitch/On")) << "only 1 shows the off indicator at start";
    menu().switchSoundStatus();
    EXPECT_EQ(prefs().get_int("Sound"), 0);
    EXPECT_FLOAT_EQ(audio().master_volume(), 1);
}

TEST_F(MenuStart, MusicStoredOffStartsWithTheMusicDisabledAndOnePressEnablesIt) {
    prefs().set_int("FirstTime", 1);
    prefs().set_int("Music", 1);
    start_menu();
    // The music is silenced by disabling its component, so enabling it must also set it playing
    // again, as checked after the press.
    AudioSource& music = component<AudioSource>("MenuMusic");
    EXPECT_FALSE(music.enabled());
    EXPECT_TRUE(shown_self(settings_page + "/MusicSwitch/Off"));
    EXPECT_FALSE(shown_self(settings_page + "/MusicSwitch/On"));

    menu().switchMusicStatus();
    EXPECT_TRUE(music.enabled());
    EXPECT_TRUE(music.is_playing());
    EXPECT_EQ(prefs().get_int("Music"), 0);
    EXPECT_TRUE(shown_self(settings_page + "/MusicSwitch/On"));
    EXPECT_FALSE(shown_self(settings_page + "/MusicSwitch/Off"));

    menu().switchMusicStatus();
    EXPECT_FALSE(music.enabled());
    EXPECT_EQ(prefs().get_int("Music"), 1);
}

TEST_F(MenuStart, AFirstStartLeavesTheMusicPlaying) {
    start_menu();
    EXPECT_TRUE(component<AudioSource>("MenuMusic").is_playing());
    menu().switchMusicStatus();
    menu().switchMusicStatus();
    EXPECT_EQ(prefs().get_int("Music"), 0) << "two presses come back to on";
}

TEST_F(MenuStart, TheSwitchesClickEachPress) {
    start_menu();
    // Counted after the start, so only the clicks of the two presses enter the difference.
    const int before = clicks();
    menu().switchSoundStatus();
    menu().switchMusicStatus();
    EXPECT_EQ(clicks(), before + 2);
}

TEST_F(MenuStart, LevelSelectionFlagOpensTheHangarWithOneClickDuringTheStart) {
    prefs().set_int("claimcash", 1);
    menumanager::isLevelSelection = true;
    // Loads the menu directly and takes one step, so the hangar, its model and the single click
    // must all be there by the first frame.
    ASSERT_TRUE(scenes().load_now(1));
    step();
    EXPECT_TRUE(shown(hangar));
    EXPECT_TRUE(shown("PlaneModel"));
    EXPECT_FALSE(shown(main_page));
    EXPECT_FALSE(menumanager::isLevelSelection);
    EXPECT_EQ(clicks(), 1);
}

// The flag is held by pointer so that one test body can set a static of menumanager and read it
// back. hangar_model also decides the main page: with true the model is shown and the main page
// hidden, with false the reverse.
struct FlagCase {
    bool* flag;
    const char* page;
    bool hangar_model;
};

class FirstFrameFlags : public MenuTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(FirstFrameFlags, OpenTheirPageOnTheFirstFrameAndAreCleared) {
    prefs().set_int("claimcash", 0);  // the welcome panel stays up: the flags do not touch it
    *GetParam().flag = true;
    start_menu();
    EXPECT_FALSE(*GetParam().flag);
    EXPECT_TRUE(shown(canvas + GetParam().page));
    EXPECT_FALSE(shown(level_page));
    EXPECT_EQ(shown("PlaneModel"), GetParam().hangar_model);
    EXPECT_EQ(shown(main_page), !GetParam().hangar_model);
    // Read in both cases, so the hangar's cash text has to be filled in even when the main page is
    // the one that opened.
    EXPECT_EQ(component<Text>(hangar + "/CashBox/Cash").text, "$ 0");
}

INSTANTIATE_TEST_SUITE_P(Menu, FirstFrameFlags,
                         ::testing::Values(FlagCase{&menumanager::next, "PlaneSelection", true},
                                           FlagCase{&menumanager::main, "MainMenu", false}));

TEST_F(MenuStart, ATutorialMissionIsForgottenAtTheStart) {
    // The flag is static and outlives the mission's scene; only the menu's start clears it.
    menumanager::isTutorial = true;
    start_menu();
    EXPECT_FALSE(menumanager::isTutorial);
}

}  // namespace
}  // namespace rf::test
