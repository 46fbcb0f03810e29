// The simulated networks: load latency on real time, fill (always, never, a seeded chance), id
// checks, shown ads ending by themselves while the game is held, and the overlay's close button.
#include "ads_fixture.h"
#include "platform/services/app_service.h"
#include "platform/services/config.h"

namespace rf::test {
namespace {

// Counts the frames it runs and the game time it sees.
class FrameCounter : public Component {
  public:
    // Stands still while the game is held, which is how a test sees that the components are not
    // being run.
    int frames = 0;
    void on_frame() override { ++frames; }
};

// The constructor only fills in config. A test may change it before calling start(), which hands
// it to the networks; later changes to config have no effect by themselves.
struct Simulated : AdsFixture {
    AdsConfig config;
    Simulated() {
        config.google.app_id = google_app;
        config.google.test_device_id = "5F0DECFAA026FCC176CE755B15BA1AEE";
        config.video.video_placement = "video";
        config.video.rewarded_placement = "rewardedVideo";
        // Zero latency answers a load at the next frame start, and 2 s shows let a test run past
        // the end of an ad with a few dozen frames of 0.1 s.
        for (auto* s : {&config.google.simulated, &config.facebook.simulated, &config.video.simulated}) {
            s->load_latency = 0;
            s->show_seconds = 2;
        }
    }
    // The configuration and the mode must be set before build, because the adapters send their
    // first loads when they start.
    void start() {
        networks.configure(config);
        networks.set_mode(AdMode::simulated);
        build();
        step();  // zero latency: answered at the next frame start
    }
};

// This test does not call start(), so it sees the mode the fixture's engine chose by itself.
TEST_F(Simulated, TheModeIsScriptedWhenHeadless) {
    EXPECT_EQ(networks.mode(), AdMode::scripted);
    EXPECT_EQ(state()["mode"], "scripted");
}

// After 4 frames of 0.1 s only 0.4 s of the 0.5 s latency have passed; after 2 more it is 0.6 s
// and the answer is there. Game time stands still at scale 0, so the latency cannot be counted in
// it.
TEST_F(Simulated, LoadsAnswerAfterTheLatencyOfRealTime) {
    config.google.simulated.load_latency = 0.5;
    networks.configure(config);
    networks.set_mode(AdMode::simulated);
    build();
    engine.clock().set_time_scale(0);  // real time, not game time
    frames(engine, 4, 0.1);
    EXPECT_FALSE(google->interstitial->is_loaded());
    frames(engine, 2, 0.1);
    EXPECT_TRUE(google->interstitial->is_loaded());
    EXPECT_TRUE(has_line("HandleInterstitialLoaded event received"));
    EXPECT_TRUE(has_line("HandleRewardedAdLoaded event received"));
}

// A fill of 0 turns every load into a "No fill" failure, which reaches the adapters through the
// same handlers as a scripted one.
TEST_F(Simulated, NeverFillFailsEveryLoad) {
    config.google.simulated.fill = 0;
    config.facebook.simulated.fill = 0;
    start();
    EXPECT_TRUE(has_line("HandleInterstitialFailedToLoad event received with message: No fill"));
    EXPECT_TRUE(has_line("Interstitial ad failed to load with error: No fill"));
    EXPECT_FALSE(FacebookAds::isBannerloaded);
}

// Requests 200 interstitials with a fill chance of one half and returns how many loaded. A new
// engine for each call starts the random sequence afresh from the seed.
int filled_of_200(uint64_t seed) {
    Engine engine;
    AdNetworks& networks = engine.service<AdNetworks>();
    AdsConfig config;
    config.facebook.simulated = {0, 0.5, seed, 1};
    networks.configure(config);
    networks.set_mode(AdMode::simulated);
    // Holds every ad until its answer has arrived and been counted.
    std::vector<std::shared_ptr<FacebookInterstitialAd>> ads;
    for (int i = 0; i < 200; ++i) {
        ads.push_back(networks.facebook().create_interstitial("123_456"));
        ads.back()->load_ad();
    }
    // One frame is enough, because all loads have zero latency.
    engine.step_frame(0.1);
    int filled = 0;
    for (auto& ad : ads) filled += ad->loaded();
    return filled;
}

// About 100 of 200 are expected with a standard deviation of about 7, so the limits of 70 and 130
// lie more than four deviations away. The same seed must repeat its count exactly. Two seeds could
// give equal counts by chance, so another pair of seeds may need a look at the last check.
TEST(SimulatedFill, AChanceIsDrawnFromTheSeed) {
    const int a = filled_of_200(7);
    EXPECT_EQ(a, filled_of_200(7));
    EXPECT_GT(a, 70);
    EXPECT_LT(a, 130);
    EXPECT_NE(a, filled_of_200(8));
}

// An id to request and the full log line its failed load must write, which depends on the
// network's own wording.
struct IdCase {
    const char* network;  // "google" or "facebook"
    const char* id;
    const char* line;
};

struct SimulatedIds : Simulated, ::testing::WithParamInterface<IdCase> {};

// The adapters start with good ids, and the bad one is then set and requested by hand. The log is
// emptied after the request, so the line must come from the next step: a bad id fails like any
// other load, not inside the call.
TEST_P(SimulatedIds, AWronglyFormedIdFailsTheLoadWithAMessage) {
    start();
    const IdCase& c = GetParam();
    if (std::string(c.network) == "google") {
        google->intrestitialId = c.id;
        google->RequestInterstitial();
    } else {
        facebook->FB_IntrestitialID = c.id;
        facebook->RequestIntrestitial();
    }
    log.take();
    step();
    EXPECT_TRUE(has_line(c.line)) << c.id;
}

// For Google the rows try an empty id, the "~" that belongs in app ids, and 15 digits where 16 are
// needed. For Facebook they try an empty id, a letter among the digits, and a missing underscore.
INSTANTIATE_TEST_SUITE_P(
    Forms, SimulatedIds,
    ::testing::Values(
        IdCase{"google", "",
               "HandleInterstitialFailedToLoad event received with message: the ad unit id \"\" is not of "
               "the form "
               "ca-app-pub-<16 digits>/<10 digits>"},
        IdCase{"google", "ca-app-pub-3940256099942544~1033173712",
               "HandleInterstitialFailedToLoad event received with message: the ad unit id "
               "\"ca-app-pub-3940256099942544~1033173712\" is not of the form ca-app-pub-<16 digits>/<10 "
               "digits>"},
        IdCase{"google", "ca-app-pub-394025609994254/1033173712",
               "HandleInterstitialFailedToLoad event received with message: the ad unit id "
               "\"ca-app-pub-394025609994254/1033173712\" is not of the form ca-app-pub-<16 digits>/<10 "
               "digits>"},
        IdCase{"facebook", "",
               "Interstitial ad failed to load with error: the placement id \"\" is not of the form "
               "<digits>_<digits>"},
        IdCase{"facebook", "12a_34",
               "Interstitial ad failed to load with error: the placement id \"12a_34\" is not of the form "
               "<digits>_<digits>"},
        IdCase{"facebook", "1234",
               "Interstitial ad failed to load with error: the placement id \"1234\" is not of the form "
               "<digits>_<digits>"}));

// The app id is written with the "/" of an ad unit id. The interstitial's own id is well formed,
// yet its load fails, because the app id is checked as well.
TEST_F(Simulated, AWronglyFormedAppIdFailsEveryGoogleLoad) {
    config.google.app_id = "ca-app-pub-3940256099942544/3347511713";
    start();
    EXPECT_TRUE(has_line(
        "HandleInterstitialFailedToLoad event received with message: the app id "
        "\"ca-app-pub-3940256099942544/3347511713\" is not of the form ca-app-pub-<16 digits>~<10 digits>"));
}

// The rejected Google unit ids have 9 digits instead of 10 after the slash, or a letter within the
// 16. A Facebook id needs digits on both sides of the underscore, and a video game id needs at
// least one digit and nothing else.
TEST(IdForms, WhatEachNetworkAccepts) {
    EXPECT_TRUE(is_google_ad_unit_id("ca-app-pub-3940256099942544/6300978111"));
    EXPECT_FALSE(is_google_ad_unit_id("ca-app-pub-3940256099942544/630097811"));
    EXPECT_FALSE(is_google_ad_unit_id("ca-app-pub-39402560999425x4/6300978111"));
    EXPECT_TRUE(is_google_app_id("ca-app-pub-3940256099942544~3347511713"));
    EXPECT_FALSE(is_google_app_id("ca-app-pub-3940256099942544/3347511713"));
    EXPECT_TRUE(is_facebook_placement_id("1180423979384560_1180424439384514"));
    EXPECT_FALSE(is_facebook_placement_id("_1"));
    EXPECT_FALSE(is_facebook_placement_id("1_"));
    EXPECT_TRUE(is_video_game_id("4417201"));
    EXPECT_FALSE(is_video_game_id(""));
    EXPECT_FALSE(is_video_game_id("44a"));
}

// While the ad is up only real time moves on. Ten frames of 0.1 s use 1 s of the 2 s show, so 1 s
// is left, while the frame count and the game time have not changed at all.
TEST_F(Simulated, AShownInterstitialHoldsTheGameUntilItEndsByItself) {
    start();
    auto* counter = engine.create_object("Counter")->add_component<FrameCounter>();
    // Lets the counter start and run before its count is noted.
    step();
    ASSERT_TRUE(google->interstitial->is_loaded());
    google->ShowInterstitial();
    const int frames_before = counter->frames;
    const double game_time = engine.clock().time();
    const double real_time = engine.clock().realtime_since_startup();
    frames(engine, 10, 0.1);
    EXPECT_EQ(counter->frames, frames_before);
    EXPECT_EQ(engine.clock().time(), game_time);
    EXPECT_NEAR(engine.clock().realtime_since_startup(), real_time + 1.0, 1e-9);
    ASSERT_TRUE(networks.full_screen_ad());
    EXPECT_NEAR(networks.full_screen_ad()->seconds_left, 1.0, 1e-6);
    EXPECT_TRUE(has_line("HandleInterstitialOpened event received"));
    // 11 more frames make 2.1 s in all, just past the 2 s show, so rounding in the sums cannot
    // leave the ad open.
    frames(engine, 11, 0.1);
    EXPECT_TRUE(has_line("HandleInterstitialClosed event received"));
    EXPECT_FALSE(networks.full_screen_ad());
    // The closing released the game, and one more frame shows that the components run again.
    step();
    EXPECT_GT(counter->frames, frames_before);
}

// An ending the simulation is told to play, and the counts the mission must have afterwards.
struct RewardedEnding {
    const char* name;
    AdEnding ending;
    int rewards, skips;
};

struct SimulatedRewarded : Simulated, ::testing::WithParamInterface<RewardedEnding> {};

// The ending is set before start() passes the configuration on. 30 frames of 0.1 s outlast the 2 s
// show, and whichever way the ad ends, the mission gets one answer and the game is released.
TEST_P(SimulatedRewarded, EndsAsConfigured) {
    config.google.simulated.rewarded_ending = GetParam().ending;
    start();
    ASSERT_TRUE(google->isLoadedRewardedAd());
    google->ShowRewardedAd();
    frames(engine, 30, 0.1);
    EXPECT_EQ(mission->rewards, GetParam().rewards);
    EXPECT_EQ(mission->skips, GetParam().skips);
    EXPECT_FALSE(engine.game_held());
}

INSTANTIATE_TEST_SUITE_P(Endings, SimulatedRewarded,
                         ::testing::Values(RewardedEnding{"watched", AdEnding::watched, 1, 0},
                                           RewardedEnding{"closed", AdEnding::closed, 0, 1},
                                           RewardedEnding{"failed", AdEnding::failed, 0, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

// Closed after 0.5 s of the 2 s show, the ad has not earned its reward, although the configured
// ending would have come later. The step delivers the close to the adapter.
TEST_F(Simulated, TheCloseButtonEndsARewardedAdBeforeItsReward) {
    start();
    google->ShowRewardedAd();
    frames(engine, 5, 0.1);
    networks.close_full_screen_ad();
    step();
    EXPECT_EQ(mission->skips, 1);
    EXPECT_EQ(mission->rewards, 0);
    EXPECT_FALSE(engine.game_held());
}

// Nothing is delivered by hand here: the placements become ready, the video starts, finishes after
// 2 s, pays the reward and is loaded again, all driven by frames.
TEST_F(Simulated, VideoPlacementsBecomeReadyPlayAndReload) {
    start();
    EXPECT_TRUE(VideoNetAds::isloadedVideoAd);
    EXPECT_TRUE(VideoNetAds::isloadedRewardedVideoAd);
    manager->RewardedVideo();
    step();
    EXPECT_TRUE(has_line("OnvideonetAdDidStart"));
    EXPECT_TRUE(engine.game_held());
    frames(engine, 21, 0.1);
    EXPECT_EQ(mission->rewards, 1);
    // Gives the new load, which has zero latency, its frame start to answer.
    step();
    EXPECT_TRUE(VideoNetAds::isloadedRewardedVideoAd);  // loaded again
}

// A video closed by the button counts as skipped, so the mission is told of a skip and not of a
// reward.
TEST_F(Simulated, TheCloseButtonSkipsAVideo) {
    start();
    manager->RewardedVideo();
    step();
    networks.close_full_screen_ad();
    step();
    EXPECT_EQ(mission->skips, 1);
}

// Builds only the video adapter instead of calling start(), so the bad game id is the one the
// library is initialised with. Three steps must bring the error exactly once and must not make the
// placement ready.
TEST_F(Simulated, AWronglyFormedGameIdIsAnError) {
    std::vector<std::string> errors;
    // Only the error callback is filled in; the other events are of no interest to this listener.
    networks.video().add_listener(
        {{}, nullptr, nullptr, nullptr, [&](const std::string& m) { errors.push_back(m); }});
    networks.configure(config);
    networks.set_mode(AdMode::simulated);
    auto* adapter = engine.create_object("Video")->add_component<VideoNetAds>();
    // Set before the first step, because the adapter passes its id to the library when it starts.
    adapter->gameId = "12a";
    adapter->videoPlacement = "video";
    step(3);
    EXPECT_FALSE(networks.video().is_ready("video"));
    EXPECT_EQ(errors, std::vector<std::string>{"The game id \"12a\" is not a number"});
}

// Nobody calls configure here, so the networks must have taken their settings from the App's
// configuration by themselves. config_ok is asserted first, since a configuration that failed to
// load would make the comparisons meaningless.
TEST(AdsConfiguration, ComesFromTheGameConfiguration) {
    Engine engine;
    const GameConfig& game = engine.service<App>().config();
    const AdsConfig& ads = engine.service<AdNetworks>().config();
    ASSERT_TRUE(engine.service<App>().config_ok());
    EXPECT_EQ(ads.google.app_id, game.google.app_id);
    EXPECT_EQ(ads.google.interstitial_id, game.google.interstitial_id);
    EXPECT_EQ(ads.google.test_device_id, game.google.test_device_id);
    EXPECT_EQ(ads.facebook.banner_id, game.facebook.banner_id);
    EXPECT_EQ(ads.video.rewarded_placement, game.video.rewarded_placement);
    EXPECT_EQ(ads.facebook.simulated.fill, game.facebook.simulated.fill);
    EXPECT_EQ(ads.video.simulated.load_latency, game.video.simulated.load_latency);
}

// Converts a configuration filled in by hand, without an engine. A finished video maps to watched,
// while skipped and failed keep their meaning. No outcome is set for Google's interstitial, which
// ends as closed.
TEST(AdsConfiguration, OutcomesMapToEndings) {
    GameConfig game;
    game.google.simulated.rewarded = ShowOutcome::failed;
    game.video.simulated.video = ShowOutcome::skipped;
    game.video.simulated.rewarded = ShowOutcome::finished;
    game.facebook.simulated.seed = 9;
    AdsConfig ads = ads_config_from(game);
    EXPECT_EQ(ads.google.simulated.rewarded_ending, AdEnding::failed);
    EXPECT_EQ(ads.google.simulated.interstitial_ending, AdEnding::closed);
    EXPECT_EQ(ads.video.simulated.interstitial_ending, AdEnding::skipped);
    EXPECT_EQ(ads.video.simulated.rewarded_ending, AdEnding::watched);
    EXPECT_EQ(ads.facebook.simulated.seed, 9u);
}

}  // namespace
}  // namespace rf::test
