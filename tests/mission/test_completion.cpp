// Completion: when the once-a-second check sees it, what it pays and stores (and when it flushes),
// the first-clear rule per mission, the balloon points and the rate prompt.
#include <filesystem>

#include "mission_fixture.h"
#include "platform/services/app_service.h"
#include "platform/services/preferences.h"
#include "platform/temp_folder.h"

namespace rf {
namespace {

// Flies missions in the real gameplay scene, empties them of rings or sets the scores by hand, and
// follows what the game does next: the flag, the camera, the payment, the stored progress and the
// prompts. Most tests go through `complete`, which returns once the payment is due, so their later
// waits count from there. Delays are pinned by a check just before and another just after the
// expected moment. The progress lives in the preferences and in static `Game_Manager` members, so
// table tests call `restart` before each case, while the rate prompt test flies on without it.
struct Completion : test::MissionTest {
    // Flies `mission` until it counts as complete (rings cleared) and the completion sequence paid.
    void complete(int mission) {
        fly(mission);
        clear_rings();
        // A failed ASSERT leaves only this helper; the calling test carries on. The 1.1 s cover
        // one full interval of the check plus a little slack.
        ASSERT_TRUE(run_until([] { return Game_Manager::isComplete; }, 1.1));
        // The payment falls about 1.4 s after completion, so this stops just past it. Shortening
        // the wait below that would make callers read the old balance.
        run(1.5);
    }
    bool camera_on(const char* path) { return object(path).get_component<Camera>()->enabled(); }
};

TEST_F(Completion, TheCheckAfterTheLastRingCompletesThenTheCameraThenThePayment) {
    fly(1);
    // Sets the phase for the rest: the rings go at about 1.2 s, 0.7 s more reaches 1.9 s, still
    // short of the second check, and the 0.2 s window after that takes it in.
    run(1.2);  // just past the first check
    clear_rings();
    run(0.7);
    EXPECT_FALSE(Game_Manager::isComplete) << "the rings are only counted once a second";
    ASSERT_TRUE(run_until([] { return Game_Manager::isComplete; }, 0.2));
    // Stored together with the flag, well ahead of the payment. Mission 1 is being flown, so a 2
    // here cannot be the mission number.
    EXPECT_EQ(prefs().get_int("levelUnlock"), 2) << "the gameplay scene's build index";
    frame();
    EXPECT_FALSE(camera_on("MainCamera"));
    EXPECT_TRUE(camera_on("CameraOnComplete"));
    EXPECT_EQ(object("CameraOnComplete").parent(), nullptr) << "detached, to stay where it was";
    EXPECT_FALSE(shown("UICamera/HUD"));
    // One frame has passed since completion, so this stops two frames short of 1.4 s, and the
    // three frames run next end one frame past it. Payment and dialog must both fall in that gap.
    run(1.4 - 3 * test::k_frame);
    EXPECT_EQ(prefs().get_int("Cash"), 0);
    EXPECT_FALSE(shown("Dialogs/CompleteDialog"));
    run(3 * test::k_frame);
    EXPECT_EQ(prefs().get_int("Cash"), 500);
    EXPECT_TRUE(shown("Dialogs/CompleteDialog"));
}

TEST_F(Completion, FlyingThroughTheRingCountsItAndRemovesItHalfASecondLater) {
    fly(2);  // rings are left after this one
    run(1.2);
    SceneObject& ring = object("Levels/Level2/Ring1");
    const Vec3 ahead = ring.transform().forward();
    // Twelve units behind the ring along its own forward axis and, with the ring's angles copied,
    // heading straight through it.
    object("Player").transform().set_position(ring.transform().position() - ahead * 12.0f);
    heli().rot = ring.transform().euler();
    // Speed and throttle are both set to full, so the approach does not depend on how fast the
    // aircraft accelerates.
    heli().speed = 1;
    throttle().set_value(1);
    ASSERT_TRUE(run_until([] { return Game_Manager::score == 1; }, 1.5));
    EXPECT_TRUE(shown("UICamera/HUD/Checkpoint"));
    EXPECT_EQ(engine().find_any("Levels/Level2/Ring1/Glow"), nullptr) << "the ring's glow goes at the touch";
    // Checked at 0.45 s and again at 0.55 s, on either side of the half second.
    run(0.45);
    EXPECT_NE(engine().find_any("Levels/Level2/Ring1"), nullptr);
    run(0.1);
    EXPECT_EQ(engine().find_any("Levels/Level2/Ring1"), nullptr);
    // Brings the time since the touch to about 1.35 s; the 0.1 s after it crosses 1.4 s.
    run(0.8);
    EXPECT_TRUE(shown("UICamera/HUD/Checkpoint"));
    run(0.1);
    EXPECT_FALSE(shown("UICamera/HUD/Checkpoint")) << "shown for 1.4 s";
    // The ring stayed in the scene for half a second after the touch, yet counted once.
    EXPECT_EQ(Game_Manager::score, 1);
}

TEST_F(Completion, PaysFiveHundredOnceAndTheInterstitialWaitsTwoSecondsOfRealTime) {
    prefs().set_int("Cash", 120);
    complete(2);
    EXPECT_EQ(prefs().get_int("Cash"), 620);
    EXPECT_TRUE(shown("Dialogs/CompleteDialog/Blocker"));
    clock().set_time_scale(0);  // real time goes on without game time
    LogCapture log;
    run(1.9);
    EXPECT_TRUE(shown("Dialogs/CompleteDialog/Blocker"));
    run(0.2);
    EXPECT_FALSE(shown("Dialogs/CompleteDialog/Blocker"));
    EXPECT_TRUE(log.contains("Interstitial is not ready yet")) << "nothing loaded: the last network is asked";
    EXPECT_FALSE(engine().service<AdNetworks>().state()["google"]["banner"].is_null());
    clock().set_time_scale(1);
    // By now the run is complete and paid. A second payment would make 1120 of the 620, and 3 s is
    // ample for its delay to pass.
    gm().LandingDone();  // a second way to complete in the same run
    run(3);
    EXPECT_EQ(prefs().get_int("Cash"), 620);
}

TEST_F(Completion, TheStoreIsFlushedWithThePaymentBeforeTheFirstClearIsWritten) {
    test::TempFolder folder, copy;
    restart({.data_dir = folder.path().string()});
    complete(1);
    // Proves that the live store already holds the first clear, so its absence from the copy means
    // it was not flushed, rather than not yet written.
    ASSERT_EQ(prefs().get_int("LockLevel"), 1);
    // The database file alone holds what the last flush wrote; later writes wait in its log.
    std::filesystem::copy_file(folder / Preferences::file_name, copy / Preferences::file_name);
    Preferences flushed;
    ASSERT_TRUE(flushed.open(copy.path()));
    // The payment is in the file and the two first-clear keys are not, which fixes the order: pay,
    // flush, then record the clear. A flush moved to the end would put all three in the copy.
    EXPECT_EQ(flushed.get_int("Cash"), 500);
    EXPECT_FALSE(flushed.has_key("LockLevel"));
    EXPECT_FALSE(flushed.has_key("oneFirstTime"));
}

TEST_F(Completion, FirstClearRaisesLockLevelOncePerMission) {
    struct Case {
        int mission;
        const char* marker;  // nullptr: mission 10, no marker
        // A first clear of mission 3 takes 2 to 3; a repeat, with its marker stored, leaves 9 at
        // 9.
        int lock_before, lock_after;
        bool marker_before;
    };
    const Case cases[] = {
        {1, "oneFirstTime", 0, 1, false},   {3, "thirdFirstTime", 2, 3, false},
        {4, "forthFirstTime", 3, 4, false}, {8, "eightFirstTime", 7, 8, false},
        {9, "ninthFirstTime", 8, 9, false}, {3, "thirdFirstTime", 9, 9, true},
        {1, "oneFirstTime", 5, 5, true},    {10, nullptr, 9, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission) + " with LockLevel " +
                     std::to_string(c.lock_before));
        // Every case expects exactly 500 in cash, so each must begin with an empty store.
        restart({});
        prefs().set_int("LockLevel", c.lock_before);
        if (c.marker_before) prefs().set_int(c.marker, 1);
        complete(c.mission);
        // Repeat clears are paid like first ones; the marker only guards `LockLevel`.
        EXPECT_EQ(prefs().get_int("Cash"), 500);
        EXPECT_EQ(prefs().get_int("LockLevel"), c.lock_after);
        if (c.marker) {
            EXPECT_EQ(prefs().get_int(c.marker), 1);
        }
        // Looks for a clear recorded under another mission's key. Mission 10 has no marker, so for
        // it all nine must be absent.
        for (const char* other :
             {"oneFirstTime", "secondFirstTime", "thirdFirstTime", "forthFirstTime", "fifthFirstTime",
              "sixthFirstTime", "seventhFirstTime", "eightFirstTime", "ninthFirstTime"})
            if (!c.marker || std::string(other) != c.marker) {
                EXPECT_FALSE(prefs().has_key(other)) << other;
            }
    }
}

TEST_F(Completion, AFailedRunIsNeitherPaidNorRecorded) {
    fly(2);
    Game_Manager::isFailed = true;
    run(0.5);
    clear_rings();
    // Long enough for the next check and for the payment delay after it, so a wrong payment would
    // have shown up.
    run(4);
    // `isComplete` alone therefore does not mean a won run; `isFailed` has to be considered with
    // it.
    EXPECT_TRUE(Game_Manager::isComplete) << "the rings are gone all the same";
    EXPECT_EQ(prefs().get_int("Cash"), 0);
    EXPECT_FALSE(prefs().has_key("secondFirstTime"));
    EXPECT_FALSE(prefs().has_key("LockLevel"));
    EXPECT_FALSE(shown("Dialogs/CompleteDialog"));
}

TEST_F(Completion, BalloonPointsCompleteAtSevenThousand) {
    struct Case {
        int green, blue, red, rings;
        bool completes;  // 500 a green, 700 a blue, 900 a red, 180 a ring
    };
    // The sums lie close to the limit: 14 greens make exactly 7000, 13 greens with 2 rings 6860
    // and with 3 rings 7040, 10 blues 7000, 7 reds with 3 rings 6840. Two of everything make 4560.
    const Case cases[] = {{14, 0, 0, 0, true}, {13, 0, 0, 2, false}, {13, 0, 0, 3, true},
                          {0, 10, 0, 0, true}, {0, 0, 7, 3, false},  {2, 2, 2, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.green) + " green, " + std::to_string(c.blue) + " blue, " +
                     std::to_string(c.red) + " red, " + std::to_string(c.rings) + " rings");
        restart({});
        fly(5);
        ASSERT_TRUE(gm().isBaloon_used);
        Game_Manager::baloon_score = {c.green, c.blue, c.red};
        Game_Manager::score = c.rings;
        run(1.1);
        // With rings still in the scene, completion can only have come from the points.
        EXPECT_GT(engine().count_with_tag("coin"), 0u) << "rings are left";
        EXPECT_EQ(Game_Manager::isComplete, c.completes);
    }
}

TEST_F(Completion, TheRatePromptComesOnEverySecondCompletionSinceTheAppStarted) {
    for (int completion = 1; completion <= 4; ++completion) {
        SCOPED_TRACE("completion " + std::to_string(completion));
        // Flies missions 2, 3, 1 and 2 without a restart, so `levelcount` carries over from one
        // flight to the next.
        complete(1 + completion % 3);
        EXPECT_EQ(Game_Manager::levelcount, completion);
        run(1.9);
        EXPECT_FALSE(shown("Dialogs/RatePanel"));
        run(0.2);
        EXPECT_EQ(shown("Dialogs/RatePanel"), completion % 2 == 0);
    }
}

TEST_F(Completion, NoDisplayStopsTheRatePrompt) {
    prefs().set_int("NoDisplay", 1);
    // Makes the coming completion the second, for which the prompt would be due; from 0 the test
    // would pass whatever `NoDisplay` did.
    Game_Manager::levelcount = 1;
    complete(1);
    run(3);
    EXPECT_FALSE(shown("Dialogs/RatePanel"));
}

// Begins each test with the rate prompt on screen, and records the addresses the game asks to open
// instead of launching them.
struct RatePrompt : Completion {
    std::vector<std::string> opened;
    void SetUp() override {
        engine().service<App>().set_url_launcher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        Game_Manager::levelcount = 1;
        complete(1);
        run(2.1);
        ASSERT_TRUE(shown("Dialogs/RatePanel"));
    }
};

TEST_F(RatePrompt, RateOpensTheStorePageStoresTheFlagsAndHidesThePromptASecondLater) {
    LogCapture log;
    gm().rate();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("details?id="), std::string::npos) << opened[0];
    EXPECT_EQ(prefs().get_int("firsttime"), 1);
    EXPECT_EQ(prefs().get_int("NoDisplay"), 1);
    EXPECT_TRUE(log.contains("rate"));
    // Hiding is delayed by a second: still shown at 0.9 s, gone by 1.1 s.
    run(0.9);
    EXPECT_TRUE(shown("Dialogs/RatePanel"));
    run(0.2);
    EXPECT_FALSE(shown("Dialogs/RatePanel"));
}

TEST_F(RatePrompt, ALaterRateOnlyOpensThePage) {
    // With this key already stored, `rate` takes its short path: no `NoDisplay` and no hiding.
    prefs().set_int("firsttime", 1);
    gm().rate();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(prefs().has_key("NoDisplay"));
    run(2);
    EXPECT_TRUE(shown("Dialogs/RatePanel")) << "the panel stays";
}

TEST_F(RatePrompt, NotNowHidesThePromptAndStoresNothing) {
    gm().notnow();
    // Hidden within the call itself, as no frame runs in between.
    EXPECT_FALSE(shown("Dialogs/RatePanel"));
    EXPECT_FALSE(prefs().has_key("firsttime"));
    EXPECT_FALSE(prefs().has_key("NoDisplay"));
    EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace rf
