// The Google adapter: start-up loads, each handler's log line, reloads, and the rewarded ad's
// reward or refusal at close.
#include "ads_fixture.h"

namespace rf::test {
namespace {

// Each Google handler writes exactly one line, so a single string is enough here.
struct LogCase {
    const char* command;
    const char* line;
};

// For the failed events, the words after "failed" become the message with their spaces and full
// stop kept: "failed No fill." ends the line with "No fill.".
const LogCase log_cases[] = {
    {"google banner loaded", "HandleAdLoaded event received"},
    {"google banner failed No fill.", "HandleFailedToReceiveAd event received with message: No fill."},
    {"google banner opening", "HandleAdOpened event received"},
    {"google banner closed", "HandleAdClosed event received"},
    {"google banner left", "HandleAdLeftApplication event received"},
    {"google interstitial loaded", "HandleInterstitialLoaded event received"},
    {"google interstitial failed Network Error",
     "HandleInterstitialFailedToLoad event received with message: Network Error"},
    {"google interstitial opening", "HandleInterstitialOpened event received"},
    {"google interstitial closed", "HandleInterstitialClosed event received"},
    {"google interstitial left", "HandleInterstitialLeftApplication event received"},
    {"google rewarded loaded", "HandleRewardedAdLoaded event received"},
    {"google rewarded failed Internal error",
     "HandleRewardedAdFailedToLoad event received with message: Internal error"},
    {"google rewarded opening", "HandleRewardedAdOpening event received"},
};

struct GoogleLogLines : AdsFixture, ::testing::WithParamInterface<LogCase> {};

// Exactly one line may appear, and its level is info even for the failures: a load that fails is
// not logged as a warning or an error.
TEST_P(GoogleLogLines, EachHandlerWritesItsLine) {
    build();
    // Start-up requests no banner, so without this call the banner rows would be answered with
    // "there is no banner".
    google->RequestBanner(GoogleAdPosition::top);
    // Start-up and the banner request may have logged something; this leaves only the handler's
    // own line to be counted.
    log.take();
    deliver(GetParam().command);
    auto lines = log.take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, GetParam().line);
    EXPECT_EQ(lines[0].level, LogLevel::info);
}

INSTANTIATE_TEST_SUITE_P(Handlers, GoogleLogLines, ::testing::ValuesIn(log_cases));

// The banner is requested only when it is to be shown, so its state is null after start. The ad
// request also carries one test device.
TEST_F(AdsFixture, StartInitialisesAndLoadsTheInterstitialAndTheRewardedAdButNoBanner) {
    build();
    Json g = state()["google"];
    EXPECT_TRUE(g["initialized"].get<bool>());
    EXPECT_TRUE(g["banner"].is_null());
    EXPECT_EQ(g["interstitial"]["id"], google_unit);
    EXPECT_TRUE(g["interstitial"]["loading"].get<bool>());
    EXPECT_TRUE(g["rewarded"]["loading"].get<bool>());
    EXPECT_EQ(google->CreateAdRequest().test_devices.size(), 1u);
}

// An empty id means that no ad object is created at all, rather than one whose load fails.
TEST_F(AdsFixture, EmptyIdsSkipTheirLoadsAtStart) {
    build(false);
    Json g = state()["google"];
    EXPECT_TRUE(g["interstitial"].is_null());
    EXPECT_TRUE(g["rewarded"].is_null());
    EXPECT_EQ(ads("google interstitial loaded"), "error: google: there is no interstitial");
}

// The configuration must be in place before build, because the adapter fills its empty ids when it
// starts. Only the interstitial has a configured id, so the rewarded ad is still skipped.
TEST_F(AdsFixture, EmptyIdsAreTakenFromTheConfiguration) {
    AdsConfig config;
    config.google.interstitial_id = google_unit;
    networks.configure(config);
    build(false);
    EXPECT_EQ(state()["google"]["interstitial"]["id"], google_unit);
    EXPECT_TRUE(state()["google"]["rewarded"].is_null());
}

// Every early show logs once and starts over with a new ad, even while the previous one is
// loading. Both old ads expire, so neither the adapter nor the library keeps them.
TEST_F(AdsFixture, ShowingWhileNotLoadedLogsAndReplacesTheLoadingInterstitialEachTime) {
    build();
    std::weak_ptr<GoogleInterstitialAd> first = google->interstitial;
    google->ShowInterstitial();
    std::weak_ptr<GoogleInterstitialAd> second = google->interstitial;
    google->ShowInterstitial();
    EXPECT_EQ(log.count("Interstitial is not ready yet"), 2u);
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(second.expired());
    EXPECT_TRUE(google->interstitial->loading());
}

// The game is held from the show until the close event. The close handler requests the next ad
// itself, so nothing else has to ask for a reload.
TEST_F(AdsFixture, AShownInterstitialHoldsTheGameAndReloadsWhenClosed) {
    build();
    deliver("google interstitial loaded");
    google->ShowInterstitial();
    EXPECT_TRUE(engine.game_held());
    ASSERT_TRUE(networks.full_screen_ad());
    EXPECT_EQ(networks.full_screen_ad()->network_name, "Google");
    std::weak_ptr<GoogleInterstitialAd> shown = google->interstitial;
    deliver("google interstitial closed");
    EXPECT_FALSE(engine.game_held());
    EXPECT_TRUE(shown.expired());  // destroyed by the reload
    EXPECT_TRUE(google->interstitial->loading());
}

// The failed ad stays in place and no retry is started: it is the same object, no longer loading.
// A retry at this point would load again and again while the network has nothing to offer.
TEST_F(AdsFixture, FailedInterstitialLoadIsOnlyLogged) {
    build();
    std::weak_ptr<GoogleInterstitialAd> loading = google->interstitial;
    deliver("google interstitial failed No fill.");
    EXPECT_EQ(loading.lock(), google->interstitial);
    EXPECT_FALSE(google->interstitial->loading());
}

// One way for a rewarded ad to end, with the number of rewards and skips the mission must have
// counted afterwards.
struct RewardCase {
    const char* name;
    std::vector<const char*> events;  // after loaded and shown
    int rewards, skips;
    bool reloads;  // only a close loads a new rewarded ad
};

struct GoogleRewarded : AdsFixture, ::testing::WithParamInterface<RewardCase> {};

// Each row ends with exactly one reward or one skip. Earning alone only sets earnedReward; the
// last event turns it into the outcome and leaves the flag cleared for the next ad.
TEST_P(GoogleRewarded, TheOutcomeIsDecidedAtCloseOnce) {
    build();
    deliver("google rewarded loaded");
    google->ShowRewardedAd();
    EXPECT_TRUE(engine.game_held());
    std::weak_ptr<GoogleRewardedAd> shown = google->rewardedAd;
    for (const char* e : GetParam().events) {
        // Checked before every event, so an outcome reported early, for example at "earned", fails
        // here with the name of the event that was to follow.
        EXPECT_EQ(mission->rewards + mission->skips, 0) << "before " << e;
        deliver(std::string("google rewarded ") + e);
    }
    EXPECT_EQ(mission->rewards, GetParam().rewards);
    EXPECT_EQ(mission->skips, GetParam().skips);
    EXPECT_FALSE(google->earnedReward);
    EXPECT_FALSE(engine.game_held());
    // After a close the adapter holds a new ad, and the old one, if freed, locks to null, so the
    // pointers differ. After a failure to show it still holds the same ad.
    EXPECT_EQ(shown.lock() != google->rewardedAd, GetParam().reloads);
}

// The row's name becomes the end of the test's name, and gtest allows only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(
    Endings, GoogleRewarded,
    ::testing::Values(RewardCase{"closed_before_earning", {"opening", "closed"}, 0, 1, true},
                      RewardCase{"earned_then_closed", {"opening", "earned", "closed"}, 1, 0, true},
                      RewardCase{"failed_to_show", {"failed-to-show"}, 0, 1, false}),
    [](const auto& p) { return std::string(p.param.name); });

// Two ads in a row: the first is earned and closed and pays 1 reward. The second is closed without
// earning, so rewards stays at 1 and skips becomes 1. A flag left over from the first ad would pay
// twice.
TEST_F(AdsFixture, EarningIsNotPaidUntilTheClose) {
    build();
    deliver("google rewarded loaded");
    google->ShowRewardedAd();
    deliver("google rewarded earned");
    EXPECT_TRUE(google->earnedReward);
    EXPECT_EQ(mission->rewards, 0);
    deliver("google rewarded closed");
    EXPECT_EQ(mission->rewards, 1);
    // The next ad starts without the old reward.
    deliver("google rewarded loaded");
    google->ShowRewardedAd();
    deliver("google rewarded closed");
    EXPECT_EQ(mission->rewards, 1);
    EXPECT_EQ(mission->skips, 1);
}

// With the mission's object gone there is nobody to tell, but the close handler must still clear
// earnedReward and request the next ad.
TEST_F(AdsFixture, RewardedClosedWithNoMissionManagerReportsNowhere) {
    build();
    engine.destroy(&mission->object());
    // Completes the destruction; from here on the test no longer reads the mission pointer.
    step();
    deliver("google rewarded loaded");
    google->ShowRewardedAd();
    deliver("google rewarded earned");
    deliver("google rewarded closed");
    EXPECT_FALSE(google->earnedReward);
    EXPECT_TRUE(google->rewardedAd->loading());
}

// As with the interstitial, the ad that was still loading is dropped and a new one takes its
// place, and the game is not held.
TEST_F(AdsFixture, ShowingARewardedAdNotLoadedLogsAndLoadsAgain) {
    build();
    std::weak_ptr<GoogleRewardedAd> loading = google->rewardedAd;
    google->ShowRewardedAd();
    EXPECT_TRUE(has_line("Rewarded ad is not ready yet"));
    EXPECT_TRUE(loading.expired());
    EXPECT_FALSE(engine.game_held());
}

// A handler reaching a missing scene object.
class Careless : public Component {
  public:
    // Left empty by the test, so the handler fails when it uses the reference.
    Ref<SceneObject> panel;
    void on_loaded() { panel->set_active(true); }
};

// An error in one handler is caught where the callbacks are run and written to the log. If it
// escaped, the handlers subscribed after it would miss the event.
TEST_F(AdsFixture, AFailingHandlerIsReportedAndTheOthersStillRun) {
    build();
    auto* careless = engine.create_object("Careless")->add_component<Careless>();
    auto ad = networks.google().create_interstitial(google_unit);
    // The failing handler is subscribed first, so the reward can only be counted if the event goes
    // on after the failure.
    ad->on_ad_loaded.subscribe(while_alive(careless, &Careless::on_loaded));
    ad->on_ad_loaded.subscribe(while_alive(mission, &OutcomeCounter::RewardPlayer));
    ASSERT_EQ(ads("google interstitial loaded"), "ok");
    step();
    EXPECT_EQ(mission->rewards, 1);
    EXPECT_TRUE(log.contains("failed in an ad callback"));
}

}  // namespace
}  // namespace rf::test
