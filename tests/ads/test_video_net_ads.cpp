// The video network adapter: readiness flags from the listener callbacks, rewards and refusals at
// finish, and shows decided by the library's own readiness answer.
#include "ads_fixture.h"
#include "mission/game_manager.h"

namespace rf::test {
namespace {

// Drives the adapter with text commands through deliver, then checks three places: the static
// flags on VideoNetAds, the reward and skip counts of the mission object, and the library state
// read as JSON. Each test calls build() before anything else. The flags and the library's own
// readiness are separate records: callbacks change the flags, while a show goes by the library, so
// the two can disagree, and a later test sets them against each other.
TEST_F(AdsFixture, StartRegistersTheListenerAndInitialises) {
    build();
    Json v = state()["videonet"];
    EXPECT_TRUE(v["initialized"].get<bool>());
    EXPECT_EQ(v["game_id"], "4417201");
    EXPECT_TRUE(v["test_mode"].get<bool>());
    EXPECT_EQ(v["listeners"], 1);
}

struct ReadyCase {
    const char* placement;
    bool video, rewarded;
};

struct VideoReady : AdsFixture, ::testing::WithParamInterface<ReadyCase> {};

TEST_P(VideoReady, SetsTheFlagOfItsPlacement) {
    build();
    // The placement is the last word of the command, so each case reaches the ready callback with
    // its own text.
    deliver(std::string("videonet ready ") + GetParam().placement);
    EXPECT_EQ(VideoNetAds::isloadedVideoAd, GetParam().video);
    EXPECT_EQ(VideoNetAds::isloadedRewardedVideoAd, GetParam().rewarded);
}

// Only the exact text "rewardedVideo" raises the rewarded flag. Anything else, an unknown name or
// a different case included, raises the plain video flag.
INSTANTIATE_TEST_SUITE_P(Placements, VideoReady,
                         ::testing::Values(ReadyCase{"video", true, false},
                                           ReadyCase{"rewardedVideo", false, true},
                                           ReadyCase{"someOtherPlacement", true, false},
                                           ReadyCase{"rewardedvideo", true, false}));  // compared exactly

struct FinishCase {
    const char* command;
    int rewards, skips;
    bool video_flag, rewarded_flag;  // afterwards, both having been ready
};

struct VideoFinish : AdsFixture, ::testing::WithParamInterface<FinishCase> {};

TEST_P(VideoFinish, PaysOnlyAFinishedRewardedVideoAndClearsItsFlag) {
    build();
    // Both flags go up first, so the expected values show which one the command cleared and which
    // it left alone.
    deliver("videonet ready video");
    deliver("videonet ready rewardedVideo");
    deliver(GetParam().command);
    EXPECT_EQ(mission->rewards, GetParam().rewards);
    EXPECT_EQ(mission->skips, GetParam().skips);
    EXPECT_EQ(VideoNetAds::isloadedVideoAd, GetParam().video_flag);
    EXPECT_EQ(VideoNetAds::isloadedRewardedVideoAd, GetParam().rewarded_flag);
}

// Only the rewarded placement reaches the mission: finished adds one reward, skipped and failed
// add one skip each. A plain video leaves both counts at 0 and clears just its own flag, while an
// error clears both flags.
INSTANTIATE_TEST_SUITE_P(
    Results, VideoFinish,
    ::testing::Values(FinishCase{"videonet finish rewardedVideo finished", 1, 0, true, false},
                      FinishCase{"videonet finish rewardedVideo skipped", 0, 1, true, false},
                      FinishCase{"videonet finish rewardedVideo failed", 0, 1, true, false},
                      FinishCase{"videonet finish video finished", 0, 0, false, true},
                      FinishCase{"videonet finish video skipped", 0, 0, false, true},
                      FinishCase{"videonet error Init failed", 0, 0, false, false}));

TEST_F(AdsFixture, AFinishWithAnUnknownResultPaysNothingButClearsTheFlag) {
    build();
    deliver("videonet ready rewardedVideo");
    // The callback is called directly with a cast value, so neither the reward nor the refusal
    // path is taken, yet the flag still drops.
    video->OnVideoNetAdsDidFinish("rewardedVideo", VideoShowResult(5));
    EXPECT_EQ(mission->rewards + mission->skips, 0);
    EXPECT_FALSE(VideoNetAds::isloadedRewardedVideoAd);
}

TEST_F(AdsFixture, StartLogsOneLine) {
    build();
    // Discards what build() logged, so the count of one below covers the start command alone.
    log.take();
    deliver("videonet start video");
    auto lines = log.take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "OnvideonetAdDidStart");
}

TEST_F(AdsFixture, TheLibrarysReadinessDecidesAShowNotTheFlags) {
    build();
    VideoNetAds::isloadedRewardedVideoAd = true;  // the flag says ready, the library does not
    video->ShowRewardedAd();
    EXPECT_TRUE(state()["videonet"]["showing"].is_null());

    deliver("videonet ready rewardedVideo");
    deliver("videonet error something");  // flags cleared, the library still ready
    video->ShowRewardedAd();
    EXPECT_EQ(state()["videonet"]["showing"], "rewardedVideo");
    EXPECT_TRUE(engine.game_held());
    EXPECT_EQ(networks.full_screen_ad()->network_name, "Video network");
    // The finish ends the hold on the game, uses up the placement's readiness and pays the reward.
    deliver("videonet finish rewardedVideo finished");
    EXPECT_FALSE(engine.game_held());
    EXPECT_FALSE(networks.video().is_ready("rewardedVideo"));
    EXPECT_EQ(mission->rewards, 1);
}

TEST_F(AdsFixture, TheMissionManagerIsTheReceiverOnceCreated) {
    build();
    auto* real = engine.create_object("Game_Manager")->add_component<Game_Manager>();
    EXPECT_EQ(game_manager::Instance(), static_cast<GameManagerOutcome*>(real));
    // The instance must be null straight after this call, with no frame stepped in between.
    engine.destroy_immediate(&real->object());
    EXPECT_EQ(game_manager::Instance(), nullptr);
}

}  // namespace
}  // namespace rf::test
