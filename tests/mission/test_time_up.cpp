// Time up: the exact boundary, failing without a ready video, the offer with one, its real-time
// countdown, a press with and without a ready video, the video's outcomes and a second offer, and
// how the offer ends: never over a decided run, never left on top of the failure dialog.
#include "frontend/slider_mgr.h"
#include "mission/outcome_components.h"
#include "mission_fixture.h"

namespace rf {
namespace {

constexpr double k_dt = 1.0 / 64;  // exact in binary, so the boundary is exact too

struct TimeUp : test::MissionTest {
    std::string countdown() {
        return object("Dialogs/RewardedAdPanel/Countdown").get_component<Text>()->text;
    }
    TimeScript& offer() { return *object("Dialogs/RewardedAdPanel/Countdown").get_component<TimeScript>(); }
    bool offered() { return shown("Dialogs/RewardedAdPanel"); }
    // The failure's text, empty when the event was delivered.
    std::string video(const char* result) {
        Result<void> done =
            engine().service<AdNetworks>().script({"videonet", "finish", rewarded_placement(), result});
        return done ? "" : done.error().text();
    }
    // Flies mission 2 with `left` seconds on the clock before one frame of k_dt.
    void one_frame_with(float left) {
        fly(2);
        frame(k_dt);
        gm().timercontrol = left;
        frame(k_dt);
    }
    void time_up_with_a_video() {
        fly(2);
        rewarded_ready();
        frame(k_dt);
        ASSERT_TRUE(VideoNetAds::isloadedRewardedVideoAd);
        gm().timercontrol = float(2 * k_dt);
        frame(k_dt);
        ASSERT_TRUE(offered());
    }
};

TEST_F(TimeUp, ARemainderOfExactlyOneFrameIsTimeUp) {
    one_frame_with(float(2 * k_dt));
    EXPECT_TRUE(Game_Manager::isFailed) << "no video is ready";
    EXPECT_TRUE(gm().one);
}

TEST_F(TimeUp, ARemainderAHairLongerThanTheFrameIsNot) {
    one_frame_with(float(2 * k_dt + 1.0 / 1024));
    EXPECT_FALSE(Game_Manager::isFailed);
    EXPECT_FALSE(gm().one);
    frame(k_dt);
    EXPECT_TRUE(Game_Manager::isFailed);
}

TEST_F(TimeUp, WithoutRingsLeftTimeUpIsNothing) {
    fly(2);
    frame(k_dt);
    clear_rings();
    gm().timercontrol = float(k_dt);
    frame(k_dt);
    EXPECT_FALSE(Game_Manager::isFailed);
    EXPECT_FALSE(gm().one);
}

TEST_F(TimeUp, AReadyVideoFreezesTheGameAndOffersIt) {
    time_up_with_a_video();
    EXPECT_FALSE(Game_Manager::isFailed);
    EXPECT_EQ(clock().time_scale(), 0);
    EXPECT_FALSE(shown("UICamera/HUD"));
    EXPECT_EQ(countdown(), "00 : 05");
}

TEST_F(TimeUp, TheCountdownRunsOnRealTimeAndFailsTheRunSevenSecondsLater) {
    time_up_with_a_video();
    const char* labels[] = {"00 : 05", "00 : 04", "00 : 03", "00 : 02", "00 : 01", "00 : 00", "00 : 00"};
    for (int second = 0; second < 7; ++second) {
        SCOPED_TRACE("second " + std::to_string(second));
        run(0.5, k_dt);
        EXPECT_EQ(countdown(), labels[second]);
        EXPECT_FALSE(Game_Manager::isFailed);
        EXPECT_EQ(clock().time_scale(), 0);
        run(0.5 - k_dt, k_dt);
        EXPECT_EQ(countdown(), labels[second]);
        frame(k_dt);
    }
    EXPECT_TRUE(Game_Manager::isFailed);
    EXPECT_EQ(clock().time_scale(), 1);
    frame(k_dt);
    EXPECT_TRUE(shown("Player/CrashSmoke")) << "the failure presentation follows";
}

TEST_F(TimeUp, APressWithoutAReadyVideoLeavesTheCountdownRunning) {
    time_up_with_a_video();
    VideoNetAds::isloadedRewardedVideoAd = false;  // the video expired meanwhile
    run(1.5, k_dt);
    offer().OnButtonClick();
    EXPECT_TRUE(engine().service<AdNetworks>().state()["videonet"]["showing"].is_null());
    run(6, k_dt);
    EXPECT_TRUE(Game_Manager::isFailed);
}

TEST_F(TimeUp, APressWithAReadyVideoStopsTheCountdownAndShowsTheVideo) {
    time_up_with_a_video();
    run(2.5, k_dt);
    offer().OnButtonClick();
    EXPECT_EQ(engine().service<AdNetworks>().state()["videonet"]["showing"], rewarded_placement());
    run(10, k_dt);
    EXPECT_EQ(countdown(), "00 : 03") << "stopped where it was";
    EXPECT_FALSE(Game_Manager::isFailed);
}

TEST_F(TimeUp, AWatchedVideoGivesSixtySecondsAndTheNextTimeUpOffersAgain) {
    time_up_with_a_video();
    run(1.2, k_dt);
    offer().OnButtonClick();
    ASSERT_EQ(video("finished"), "");
    frame(k_dt);
    EXPECT_EQ(clock().time_scale(), 1);
    EXPECT_FALSE(offered());
    EXPECT_TRUE(shown("UICamera/HUD"));
    EXPECT_NEAR(gm().timercontrol, 60, 0.05);
    EXPECT_FALSE(gm().one);
    run(30, k_dt);
    EXPECT_NEAR(gm().timercontrol, 30, 0.05) << "the mission goes on";
    rewarded_ready();
    gm().timercontrol = float(2 * k_dt);
    frame(k_dt);
    frame(k_dt);
    EXPECT_TRUE(offered());
    EXPECT_EQ(countdown(), "00 : 05") << "a new countdown";
}

// Skipped or failed, an unwatched video loses the run: the whole failure sequence follows, and its
// interstitial is asked for once.
TEST_F(TimeUp, AnUnwatchedVideoFailsTheRunWithTheFailureSequence) {
    for (const char* result : {"skipped", "failed"}) {
        SCOPED_TRACE(result);
        restart({});
        time_up_with_a_video();
        offer().OnButtonClick();
        LogCapture log;
        ASSERT_EQ(video(result), "");
        frame(k_dt);  // the adapter hears of it
        frame(k_dt);
        EXPECT_EQ(clock().time_scale(), 1);
        EXPECT_FALSE(offered());
        EXPECT_TRUE(Game_Manager::isFailed);
        EXPECT_TRUE(shown("Player/CrashSmoke"));
        EXPECT_FALSE(shown("UICamera/HUD"));
        run(2, k_dt);
        EXPECT_TRUE(shown("Player/Pilot")) << "the pilot animation";
        EXPECT_FALSE(shown("Dialogs/FailedDialog"));
        run(3, k_dt);
        EXPECT_TRUE(shown("Dialogs/FailedDialog"));
        EXPECT_EQ(log.count("levelfailed"), 1u);
        const size_t interstitials = log.count("Interstitial");
        EXPECT_GE(interstitials, 1u);
        gm().timercontrol = float(k_dt);  // a second failure path does not ask again
        Game_Manager::isFailed = true;
        run(6, k_dt);
        EXPECT_EQ(log.count("Interstitial"), interstitials);
        EXPECT_FALSE(offered());
    }
}

// When the countdown runs out the offer goes: the failure dialog is on top and its buttons and the
// back key work; a video finishing late rescues nothing.
TEST_F(TimeUp, AfterTheCountdownTheFailureDialogIsTheTopLayer) {
    struct Case {
        const char* leave;  // a button of the failure dialog, or nullptr for the back key
        int loads;
    };
    const Case cases[] = {
        {"Dialogs/FailedDialog/Restart", 2}, {"Dialogs/FailedDialog/Menu", 1}, {nullptr, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leave ? c.leave : "back key");
        restart({});
        time_up_with_a_video();
        run(7, k_dt);
        frame(k_dt);
        EXPECT_TRUE(Game_Manager::isFailed);
        EXPECT_FALSE(offered()) << "gone when its countdown ended";
        ASSERT_EQ(video("finished"), "");  // too late: the run is decided
        frame(k_dt);
        gm().RewardPlayer();  // as an adapter would report it
        frame(k_dt);
        EXPECT_FALSE(shown("UICamera/HUD"));
        EXPECT_EQ(clock().time_scale(), 1);
        run(5, k_dt);
        ASSERT_TRUE(shown("Dialogs/FailedDialog"));
        EXPECT_LT(gm().timercontrol, 0) << "no 60 s came back";
        if (c.leave)
            tap(c.leave);
        else
            press_back();
        EXPECT_TRUE(shown("Dialogs/LoadingScreen"));
        EXPECT_EQ(sliderMgr::levelIndex, c.loads);
    }
}

// The offer answers itself within 7 s; a pause opened under it would hold the failure sequence
// back behind buttons nobody can reach.
TEST_F(TimeUp, TheBackKeyDoesNothingWhileTheOfferIsUp) {
    time_up_with_a_video();
    press_back();
    EXPECT_FALSE(Game_Manager::isPause);
    EXPECT_FALSE(shown("Dialogs/PauseDialog"));
    run(7, k_dt);
    EXPECT_TRUE(run_until([&] { return shown("Dialogs/FailedDialog"); }, 6, k_dt));
}

// A run decided while the offer is up (a console shortcut can do it at any moment) closes the offer
// and lets the game run on to its dialog; no video can undo it.
TEST_F(TimeUp, ARunDecidedDuringTheOfferClosesIt) {
    time_up_with_a_video();
    Game_Manager::isFailed = true;
    frame(k_dt);
    EXPECT_FALSE(offered());
    EXPECT_EQ(clock().time_scale(), 1);
    gm().RewardPlayer();
    gm().OnAdskiped();
    frame(k_dt);
    EXPECT_FALSE(shown("UICamera/HUD"));
    EXPECT_LT(gm().timercontrol, 1);
    EXPECT_EQ(clock().time_scale(), 1);
    EXPECT_TRUE(run_until([&] { return shown("Dialogs/FailedDialog"); }, 6, k_dt));
}

// Time running out once the mission is won neither offers a video nor fails the run. Balloon points
// (mission 7) and the landing ending (mission 6, whose gate ring the landing flies past) leave rings.
TEST_F(TimeUp, ACompletedRunIsNeverOfferedNorFailed) {
    struct Case {
        int mission;
        bool landing;
        bool video_ready;
    };
    const Case cases[] = {{7, false, true}, {7, false, false}, {6, true, true}, {6, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission) + (c.video_ready ? ", a video is ready" : ""));
        restart({});
        fly(c.mission);
        if (c.video_ready) rewarded_ready();
        if (c.landing)
            gm().isCompleteOnLand = true;  // the landing camera's end reports the ending
        else
            Game_Manager::baloon_score = {14, 0, 0};
        run(1.4, k_dt);
        ASSERT_TRUE(Game_Manager::isComplete);
        ASSERT_NE(engine().find_with_tag("coin"), nullptr) << "rings are left";
        gm().timercontrol = float(2 * k_dt);
        run(4, k_dt);
        EXPECT_FALSE(offered());
        EXPECT_FALSE(Game_Manager::isFailed);
        EXPECT_EQ(clock().time_scale(), 1);
        EXPECT_TRUE(shown("Dialogs/CompleteDialog"));
    }
}

// Once the landing ending has been reported the run is as good as won: time up in the 0.2 s before
// the completion does not fail it either.
TEST_F(TimeUp, TheLandingEndingIsNotTimedOut) {
    fly(6);
    gm().isCompleteOnLand = true;
    gm().timercontrol = float(2 * k_dt);
    frame(k_dt);
    frame(k_dt);
    EXPECT_FALSE(Game_Manager::isFailed);
    EXPECT_FALSE(gm().one);
}

}  // namespace
}  // namespace rf
