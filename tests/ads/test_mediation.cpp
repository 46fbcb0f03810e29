// The interstitial chains: which network is asked with nothing, one or two networks loaded, and
// that the networks not asked stay loaded.
#include "ads_fixture.h"

namespace rf::test {
namespace {

// One row names an entry method of the manager, says which networks have an ad, and gives the
// network that must be asked.
struct ChainCase {
    const char* entry;
    bool facebook, google, video;  // loaded before the call
    const char* asked;             // "facebook", "google" or "video"
};

// The video placement is always ready in the library; its flag is what the chains read.
const ChainCase chain_cases[] = {
    {"Intrestitial_Facebook_First", false, false, false, "video"},
    {"Intrestitial_Facebook_First", true, false, false, "facebook"},
    {"Intrestitial_Facebook_First", false, true, false, "google"},
    {"Intrestitial_Facebook_First", false, false, true, "video"},
    {"Intrestitial_Facebook_First", true, true, false, "facebook"},
    {"Intrestitial_Facebook_First", false, true, true, "google"},
    {"Intrestitial_Google_First", false, false, false, "video"},
    {"Intrestitial_Google_First", true, false, false, "facebook"},
    {"Intrestitial_Google_First", false, true, false, "google"},
    {"Intrestitial_Google_First", true, true, false, "google"},
    {"Intrestitial_Google_First", true, false, true, "facebook"},
    {"Intrestitial_VideoNet_First", false, false, false, "google"},
    {"Intrestitial_VideoNet_First", false, false, true, "video"},
    {"Intrestitial_VideoNet_First", true, false, false, "facebook"},
    {"Intrestitial_VideoNet_First", false, true, false, "google"},
    {"Intrestitial_VideoNet_First", true, false, true, "video"},
    {"Intrestitial_VideoNet_First", true, true, false, "facebook"},
    {"Intrestitial_VideoNet_Admob", false, false, false, "google"},
    {"Intrestitial_VideoNet_Admob", true, false, false, "google"},
    {"Intrestitial_VideoNet_Admob", false, false, true, "video"},
    {"Intrestitial_VideoNet_Admob", false, true, true, "video"},
};

struct Mediation : AdsFixture, ::testing::WithParamInterface<ChainCase> {};

// The Facebook chain tries Facebook, then Google, then video; the Google chain swaps the first
// two. VideoNet_First tries video, Facebook, then Google, and VideoNet_Admob leaves Facebook out.
// The last network in a chain is asked without a test, so the Facebook chain with nothing flagged
// still ends at video.
TEST_P(Mediation, AsksOnlyTheFirstNetworkWhoseTestPasses) {
    const ChainCase& c = GetParam();
    build();
    deliver("videonet ready video");
    // An error event clears the adapter's flag but leaves the placement ready in the library. A
    // row without the flag can therefore still show a video when video is the chain's last resort.
    if (!c.video) deliver("videonet error no-flag");
    if (c.facebook) deliver("facebook interstitial loaded");
    if (c.google) deliver("google interstitial loaded");
    // Stops here if the set-up did not give the flag the row asks for, because the results below
    // would then say nothing about the chain.
    ASSERT_EQ(VideoNetAds::isloadedVideoAd, c.video);
    log.take();

    // The entry is called by its name, and the call returns false for a name the manager does not
    // have, so a misspelt row cannot pass unnoticed.
    ASSERT_TRUE(invoke_method(*manager, c.entry, Json::array()));
    const std::string asked = c.asked;
    Json s = state();

    EXPECT_EQ(s["facebook"]["interstitial"]["showing"].get<bool>(), asked == "facebook");
    EXPECT_EQ(s["videonet"]["showing"] == "video", asked == "video");
    // Being asked is not the same as showing. For VideoNet_First with nothing loaded, Google is
    // asked but has no ad, so nothing shows and the log line is what proves the request.
    const bool google_shown = asked == "google" && c.google;
    EXPECT_EQ(s["google"]["interstitial"]["showing"].get<bool>(), google_shown);
    // Google asked with nothing loaded: it says so and loads a new one.
    EXPECT_EQ(log.count("Interstitial is not ready yet"), asked == "google" && !c.google ? 1u : 0u);

    // Whoever was not asked keeps its ad for the next request.
    if (asked != "facebook") {
        EXPECT_EQ(FacebookAds::isLoadedIntrestitial, c.facebook);
    }
    if (asked != "google") {
        EXPECT_EQ(s["google"]["interstitial"]["loaded"].get<bool>(), c.google);
    }
    // Both the flag and the placement must be untouched, since a chain that asked video in passing
    // would have used them up.
    if (asked != "video") {
        EXPECT_EQ(VideoNetAds::isloadedVideoAd, c.video);
        EXPECT_TRUE(networks.video().is_ready("video"));
    }
}

INSTANTIATE_TEST_SUITE_P(Chains, Mediation, ::testing::ValuesIn(chain_cases));

// No placement is ready here, so both chains run through to video and find nothing. The request
// must be harmless: no ad appears and the game is not left held with nothing to end it.
TEST_F(AdsFixture, VideoLastInTheChainShowsNothingWhenTheLibraryHasNothingReady) {
    build();
    manager->Intrestitial_Facebook_First();
    manager->Intrestitial_Google_First();
    step();
    EXPECT_TRUE(state()["videonet"]["showing"].is_null());
    EXPECT_FALSE(engine.game_held());
}

// Calls the manager's methods that go to a single network, each checked by an effect that only its
// own adapter has. A finished rewarded video also pays the mission's reward.
TEST_F(AdsFixture, PlainEntryPointsReachTheirAdapter) {
    build();
    deliver("videonet ready rewardedVideo");
    manager->RewardedVideo();
    EXPECT_EQ(state()["videonet"]["showing"], "rewardedVideo");
    deliver("videonet finish rewardedVideo finished");
    EXPECT_EQ(mission->rewards, 1);

    manager->Google_Show_RewardedAd();  // not loaded yet
    EXPECT_TRUE(log.contains("Rewarded ad is not ready yet"));
    manager->FB_Show_Intrestitial();  // not loaded: a new one is requested, nothing shown
    EXPECT_FALSE(state()["facebook"]["interstitial"]["showing"].get<bool>());
    deliver("facebook banner loaded");
    manager->FB_Show_Banner();
    EXPECT_EQ(state()["facebook"]["banner"]["position"], "top");
    manager->FB_Hide_Banner();
    EXPECT_TRUE(log.contains("AdViewTest was destroyed!"));
}

// A second request destroys the old banner instead of reusing it. The banner needs no separate
// show call: it appears as soon as it has loaded.
TEST_F(AdsFixture, GoogleShowBannerTwiceBuildsANewBannerEachTime) {
    build();
    manager->Google_Show_Banner();
    std::weak_ptr<GoogleBannerView> first = google->bannerView;
    manager->Google_Show_Banner();
    EXPECT_TRUE(first.expired());  // destroyed and let go
    EXPECT_EQ(google->bannerView->position(), GoogleAdPosition::top);
    EXPECT_EQ(google->bannerView->size(), GoogleAdSize::smart_banner);
    deliver("google banner loaded");
    EXPECT_TRUE(has_line("HandleAdLoaded event received"));
    ASSERT_EQ(networks.banners().size(), 1u);
    EXPECT_TRUE(networks.banners()[0].top);
    manager->Google_Hide_Banner();
    EXPECT_TRUE(networks.banners().empty());
    manager->Google_Hide_Banner();  // nothing left to hide: nothing happens
    // Hiding destroys the view but leaves the adapter's pointer set, so a second hide must cope
    // with a view that is already destroyed.
    EXPECT_TRUE(google->bannerView->destroyed());
}

// The first manager stays as Instance and is kept alive; the later one removes the whole object it
// sits on, including the other adapters there.
TEST_F(AdsFixture, ASecondAdManagerDestroysItsOwnObject) {
    build();
    EXPECT_TRUE(engine.kept_alive(ad_object));
    SceneObject* second = engine.create_object("AdManager");
    second->add_component<AdManager>();
    auto* second_google = second->add_component<GoogleAds>();
    // An id of its own makes a wrongly started duplicate visible: the library's state would then
    // show this id instead of the first adapter's.
    second_google->intrestitialId = "ca-app-pub-1111111111111111/2222222222";
    // Ref turns empty when its object is destroyed, so it can be tested after the step, when the
    // plain pointers may no longer be used.
    Ref<SceneObject> second_ref(second);
    Ref<GoogleAds> second_google_ref(second_google);
    step();
    EXPECT_FALSE(second_ref);
    EXPECT_FALSE(second_google_ref);
    EXPECT_EQ(AdManager::Instance.get(), manager);
    EXPECT_EQ(GoogleAds::Instance.get(), google);
    // The duplicate's adapter never started: no interstitial of its id was requested.
    EXPECT_EQ(state()["google"]["interstitial"]["id"], google_unit);
    // The surviving adapter must still work after the duplicate has gone.
    manager->Google_Show_Banner();
    EXPECT_TRUE(google->bannerView);
}

}  // namespace
}  // namespace rf::test
