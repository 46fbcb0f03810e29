// The Facebook adapter: the banner's load/show/hide cycle, the orientation rule, the interstitial's
// log lines and reloads, and an already-initialised library.
#include "ads_fixture.h"

namespace rf::test {
namespace {

// Start-up only begins the loads, so both ads are still loading here. The position starts as
// custom, which is what the first turn of the screen applies.
TEST_F(AdsFixture, StartLoadsABannerOfHeight50AndAnInterstitialRegisteredWithItsObject) {
    build();
    Json f = state()["facebook"];
    EXPECT_TRUE(f["initialized"].get<bool>());
    EXPECT_TRUE(f["banner"]["loading"].get<bool>());
    EXPECT_TRUE(f["interstitial"]["loading"].get<bool>());
    EXPECT_EQ(facebook->adView->size(), FacebookAdSize::banner_height_50);
    EXPECT_EQ(facebook->currentAdViewPosition, FacebookAdPosition::custom);
}

// The first adapter has initialised the library, so a second one finds it ready and requests
// nothing. The library's state must still name the first adapter's interstitial.
TEST_F(AdsFixture, AnAlreadyInitialisedLibraryLoadsNothing) {
    build();
    auto* later = engine.create_object("LaterScene")->add_component<FacebookAds>();
    // Both ids are set before the step in which the component starts. With empty ids the missing
    // ads would prove nothing, since empty ids skip the loads too.
    later->FB_BannerID = "1_2";
    later->FB_IntrestitialID = "3_4";
    step();
    EXPECT_FALSE(later->adView);
    EXPECT_FALSE(later->interstitialAd);
    EXPECT_EQ(FacebookAds::Instance.get(), facebook);  // a duplicate does not replace the first
    EXPECT_EQ(state()["facebook"]["interstitial"]["id"], "1180423979384560_1180424596051165");
}

// Follows one banner through its cycle: a show before the load only requests a new one, a show
// after it puts the banner up, and a hide destroys it and starts the next load.
TEST_F(AdsFixture, BannerLoadsShowsAndHides) {
    build();
    facebook->ShowBanner(FacebookAdPosition::top);  // not loaded: a new load, nothing shown
    EXPECT_TRUE(networks.banners().empty());
    // Taken after the early show, which may have replaced the view. A weak pointer does not keep
    // the view alive, so the check at the end sees whether it was really let go.
    std::weak_ptr<FacebookAdView> first = facebook->adView;
    deliver("facebook banner loaded");
    EXPECT_TRUE(FacebookAds::isBannerloaded);
    // Loading the banner records the current orientation, and later turns are compared with this
    // value.
    EXPECT_EQ(facebook->currentScreenOrientation, ScreenOrientation::landscape);

    facebook->ShowBanner(FacebookAdPosition::top);
    ASSERT_EQ(networks.banners().size(), 1u);
    EXPECT_TRUE(networks.banners()[0].top);
    EXPECT_EQ(networks.banners()[0].height, 50);
    EXPECT_EQ(facebook->currentAdViewPosition, FacebookAdPosition::custom);  // showing does not change it

    facebook->HideBanner();
    EXPECT_EQ(log.count("AdViewTest was destroyed!"), 1u);
    EXPECT_FALSE(FacebookAds::isBannerloaded);
    EXPECT_TRUE(networks.banners().empty());
    EXPECT_TRUE(facebook->adView->loading());  // the next one is on its way at once
    // The library may still hold the old view, so either a freed view or one marked destroyed is
    // accepted.
    EXPECT_TRUE(first.expired() || first.lock()->destroyed());
}

// With empty ids no banner view was created at start. Hiding still writes the log line and creates
// a view, so callers need not check for a banner first.
TEST_F(AdsFixture, HideBannerAlwaysLogsAndReloadsEvenWithoutABanner) {
    build(false);
    ASSERT_FALSE(facebook->adView);
    facebook->HideBanner();
    EXPECT_TRUE(has_line("AdViewTest was destroyed!"));
    EXPECT_TRUE(facebook->adView);
}

// The flag is first set by a good load and then cleared by the failure of a second one. Without
// the first load the flag could be false from the start and the check would prove nothing.
TEST_F(AdsFixture, AFailedBannerLoadClearsTheFlagAndTheNextShowLoadsAgain) {
    build();
    deliver("facebook banner loaded");
    facebook->LoadBanner();
    deliver("facebook banner failed No fill");
    EXPECT_FALSE(FacebookAds::isBannerloaded);
    std::weak_ptr<FacebookAdView> failed = facebook->adView;
    facebook->ShowBanner(FacebookAdPosition::top);
    // A freed view locks to null, which also differs from the new view, so this holds whether the
    // failed one was destroyed or kept elsewhere.
    EXPECT_NE(failed.lock(), facebook->adView);
}

// The load recorded landscape, so the landscape event matches and does nothing. Portrait differs,
// so the stored position is applied and the new orientation is recorded for the next comparison.
TEST_F(AdsFixture, ATurnReappliesTheLastPositionOnlyWhenTheOrientationChanged) {
    build();
    deliver("facebook banner loaded");
    deliver("facebook orientation landscape");  // unchanged: nothing
    EXPECT_TRUE(networks.banners().empty());

    deliver("facebook orientation portrait");  // after a fresh load: custom, shown at y 100
    ASSERT_EQ(networks.banners().size(), 1u);
    EXPECT_TRUE(networks.banners()[0].at_y);
    EXPECT_EQ(networks.banners()[0].y, 100);
    EXPECT_EQ(facebook->currentScreenOrientation, ScreenOrientation::portrait);

    // Unlike ShowBanner, SetAdViewPosition stores the position it is given, so the next turn
    // applies bottom instead of custom.
    facebook->SetAdViewPosition(FacebookAdPosition::bottom);
    EXPECT_EQ(facebook->currentAdViewPosition, FacebookAdPosition::bottom);
    deliver("facebook orientation landscape");
    EXPECT_EQ(state()["facebook"]["banner"]["position"], "bottom");
    EXPECT_EQ(facebook->currentScreenOrientation, ScreenOrientation::landscape);
}

// Before a banner has loaded the recorded orientation is unknown, which differs from portrait, so
// the first turn counts as a change. It is recorded although no banner can be shown yet.
TEST_F(AdsFixture, TheFirstTurnBeforeTheBannerLoadedStillAppliesThePosition) {
    build();
    ASSERT_EQ(facebook->currentScreenOrientation, ScreenOrientation::unknown);
    deliver("facebook orientation portrait");
    EXPECT_EQ(facebook->currentScreenOrientation, ScreenOrientation::portrait);
    EXPECT_TRUE(networks.banners().empty());  // asked at y 100, but nothing has loaded to show
}

// The cast makes a value outside the named positions. It must leave both the stored position and
// the banner itself at top, because a stored bad value would be applied at the next turn.
TEST_F(AdsFixture, SetAdViewPositionIgnoresUnknownValues) {
    build();
    deliver("facebook banner loaded");
    facebook->SetAdViewPosition(FacebookAdPosition::top);
    facebook->SetAdViewPosition(FacebookAdPosition(7));
    EXPECT_EQ(facebook->currentAdViewPosition, FacebookAdPosition::top);
    EXPECT_EQ(state()["facebook"]["banner"]["position"], "top");
}

// A callback may write several lines or none, so the expected text is a list. The Google tests
// have a LogCase of another shape; the unnamed namespaces keep the two types apart.
struct LogCase {
    const char* command;
    std::vector<const char*> lines;
};

struct FacebookLogLines : AdsFixture, ::testing::WithParamInterface<LogCase> {};

// The whole list is compared, so an extra line, a missing one or a changed order fails.
TEST_P(FacebookLogLines, EachCallbackWritesItsLines) {
    build();
    // Empties the log of what start-up wrote, so that only the lines of the delivered event are
    // compared.
    log.take();
    deliver(GetParam().command);
    std::vector<std::string> texts;
    for (auto& l : log.take()) texts.push_back(l.text);
    EXPECT_EQ(texts, std::vector<std::string>(GetParam().lines.begin(), GetParam().lines.end()));
}

// "destroyed" arrives here without an earlier close, so both of its lines are written; after a
// close it writes none. The two banner rows expect an empty log.
INSTANTIATE_TEST_SUITE_P(
    Interstitial, FacebookLogLines,
    ::testing::Values(LogCase{"facebook interstitial loaded", {"Interstitial ad loaded."}},
                      LogCase{"facebook interstitial failed No fill",
                              {"Interstitial ad failed to load with error: No fill"}},
                      LogCase{"facebook interstitial impression", {"Interstitial ad logged impression."}},
                      LogCase{"facebook interstitial clicked", {"Interstitial ad clicked."}},
                      LogCase{"facebook interstitial closed", {"Interstitial ad did close."}},
                      LogCase{"facebook interstitial destroyed",
                              {"Interstitial activity destroyed without being closed first.",
                               "Game should resume."}},
                      LogCase{"facebook banner impression", {}}, LogCase{"facebook banner clicked", {}}));

// Follows the interstitial from load to reload. The load sets the flag and clears didClose, the
// show uses up the flag and holds the game, and the close releases the game, drops the ad and
// starts the next load.
TEST_F(AdsFixture, InterstitialShowCloseAndReload) {
    build();
    deliver("facebook interstitial loaded");
    EXPECT_TRUE(FacebookAds::isLoadedIntrestitial);
    EXPECT_FALSE(facebook->didClose);
    facebook->ShowInterstitial();
    EXPECT_FALSE(FacebookAds::isLoadedIntrestitial);
    EXPECT_TRUE(engine.game_held());
    // Held weakly, so that the test does not itself keep the closed ad alive.
    std::weak_ptr<FacebookInterstitialAd> shown = facebook->interstitialAd;
    deliver("facebook interstitial closed");
    EXPECT_TRUE(facebook->didClose);
    EXPECT_FALSE(engine.game_held());
    EXPECT_TRUE(shown.expired() || shown.lock()->destroyed());
    EXPECT_TRUE(facebook->interstitialAd->loading());
    // Drops the line the close wrote, so that an empty log means the destroyed event itself was
    // silent.
    log.take();
    deliver("facebook interstitial destroyed");  // after a close: nothing
    EXPECT_TRUE(log.take().empty());
}

// Each show without a loaded ad requests another interstitial. The earlier one is neither shown
// nor destroyed, unlike in the Google adapter, where the replaced ad is let go.
TEST_F(AdsFixture, ShowingWhileNotLoadedCreatesANewInterstitialAndKeepsTheOldOne) {
    build();
    std::weak_ptr<FacebookInterstitialAd> first = facebook->interstitialAd;
    facebook->ShowInterstitial();
    facebook->ShowInterstitial();
    // Locking succeeds although the adapter now points to another ad, so something other than the
    // adapter still owns the old one.
    auto old = first.lock();
    ASSERT_TRUE(old);  // kept by the library, not disposed
    EXPECT_FALSE(old->destroyed());
    EXPECT_NE(old, facebook->interstitialAd);
    EXPECT_FALSE(engine.game_held());
}

// The interstitial is registered with the ad object, so it goes when that object is destroyed. The
// console then finds no interstitial to send the event to, and no handler of the removed adapter
// can run.
TEST_F(AdsFixture, CallbacksStopWhenTheRegisteredObjectIsGone) {
    build();
    engine.destroy(ad_object);
    // The step lets the destruction take effect before the console looks for the ad.
    step();
    EXPECT_EQ(ads("facebook interstitial loaded"), "error: facebook: there is no interstitial");
}

}  // namespace
}  // namespace rf::test
