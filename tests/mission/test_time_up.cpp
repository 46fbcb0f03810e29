// Time up: the exact boundary, failing without a ready video, the offer with one, its real-time
// countdown, a press with and without a ready video, the video's outcomes and a second offer.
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
    std::string video(const char* result) {
        return engine().service<AdNetworks>().script({"videonet", "finish", rewarded_placement(), result});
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

TEST_F(TimeUp, ASkippedVideoShowsTheCrashWithoutAnEndFlagOrDialog) {
    time_up_with_a_video();
    offer().OnButtonClick();
    ASSERT_EQ(video("skipped"), "");
    frame(k_dt);
    EXPECT_EQ(clock().time_scale(), 1);
    EXPECT_FALSE(offered());
    EXPECT_TRUE(shown("Player/CrashSmoke"));
    EXPECT_FALSE(shown("UICamera/HUD"));
    EXPECT_FALSE(Game_Manager::isFailed);
    run(6, k_dt);
    EXPECT_FALSE(shown("Dialogs/FailedDialog"));
    press_back();
    EXPECT_TRUE(shown("Dialogs/PauseDialog")) << "the pause dialog is the way on";
}

}  // namespace
}  // namespace rf
