// AdManager: forwards each request to one adapter; the interstitial chains test readiness in order
// and ask only the first network that passes (the last one untested).
#include "ads/ad_manager.h"

#include "ads/facebook_ads.h"
#include "ads/google_ads.h"
#include "ads/video_net_ads.h"

namespace rf {

// Routes ad requests to the three network adapters through their static Instance references and
// keeps no ad state of its own. Readiness comes from class-level flags for Facebook and VideoNet,
// and from the live interstitial object for Google. The adapters are dereferenced without a null
// test, so they must have been created before a request arrives. A single manager holds Instance,
// and later ones remove themselves in on_create.
Ref<AdManager> AdManager::Instance;

namespace {
bool google_interstitial_loaded() {
    // The pointer is empty until GoogleAds makes its first interstitial request, which it skips at
    // start when no id is set.
    auto& ad = GoogleAds::Instance->interstitial;
    return ad && ad->is_loaded();
}
}  // namespace

void AdManager::on_create() {
    // The second test lets the object that already holds Instance pass through without destroying
    // itself.
    if (Instance && Instance.get() != this) {
        // Inactive at once, so nothing on the duplicate starts before it is gone.
        object().set_active(false);
        engine().destroy(&object());
        // Leaves before the lines below, so the duplicate neither takes over Instance nor is kept
        // alive.
        return;
    }
    Instance = this;
    engine().keep_alive(&object());
}

// With the Facebook flag false and a Google interstitial loaded, Google shows; with neither ready,
// VideoNet is asked whatever its state.
void AdManager::Intrestitial_Facebook_First() {
    if (FacebookAds::isLoadedIntrestitial)
        FacebookAds::Instance->ShowInterstitial();
    else if (google_interstitial_loaded())
        GoogleAds::Instance->ShowInterstitial();
    else
        VideoNetAds::Instance->ShowVideoAd();
}

void AdManager::Intrestitial_Google_First() {
    if (google_interstitial_loaded())
        GoogleAds::Instance->ShowInterstitial();
    else if (FacebookAds::isLoadedIntrestitial)
        FacebookAds::Instance->ShowInterstitial();
    else
        VideoNetAds::Instance->ShowVideoAd();
}

// Ending on Google works without a test, since its ShowInterstitial requests a new ad when none is
// loaded.
void AdManager::Intrestitial_VideoNet_First() {
    if (VideoNetAds::isloadedVideoAd)
        VideoNetAds::Instance->ShowVideoAd();
    else if (FacebookAds::isLoadedIntrestitial)
        FacebookAds::Instance->ShowInterstitial();
    else
        GoogleAds::Instance->ShowInterstitial();
}

// Facebook is passed over here even when its interstitial is ready.
void AdManager::Intrestitial_VideoNet_Admob() {
    if (VideoNetAds::isloadedVideoAd)
        VideoNetAds::Instance->ShowVideoAd();
    else
        GoogleAds::Instance->ShowInterstitial();
}

void AdManager::RewardedVideo() {
    VideoNetAds::Instance->ShowRewardedAd();
}

// Builds a new banner on each call, because RequestBanner destroys the current view first.
void AdManager::Google_Show_Banner() {
    GoogleAds::Instance->RequestBanner(GoogleAdPosition::top);
}

void AdManager::Google_Hide_Banner() {
    GoogleAds::Instance->HideBanner();
}

void AdManager::Google_Show_Intrestitial() {
    GoogleAds::Instance->ShowInterstitial();
}

void AdManager::Google_Show_RewardedAd() {
    GoogleAds::Instance->ShowRewardedAd();
}

// Shows only a banner that has already loaded; otherwise the adapter starts a load and a later
// call has to show it.
void AdManager::FB_Show_Banner() {
    FacebookAds::Instance->ShowBanner(FacebookAdPosition::top);
}

void AdManager::FB_Hide_Banner() {
    FacebookAds::Instance->HideBanner();
}

void AdManager::FB_Show_Intrestitial() {
    FacebookAds::Instance->ShowInterstitial();
}

void AdManager::VideoNet_VideoAd() {
    VideoNetAds::Instance->ShowVideoAd();
}

void AdManager::bind(TypeBuilder<AdManager>& t) {
    RF_STATICS(t, Instance);
    RF_METHODS(t, Intrestitial_Facebook_First);
    RF_METHODS(t, Intrestitial_Google_First);
    RF_METHODS(t, Intrestitial_VideoNet_First);
    RF_METHODS(t, Intrestitial_VideoNet_Admob);
    RF_METHODS(t, RewardedVideo);
    RF_METHODS(t, Google_Show_Banner);
    RF_METHODS(t, Google_Hide_Banner);
    RF_METHODS(t, Google_Show_Intrestitial);
    RF_METHODS(t, Google_Show_RewardedAd);
    RF_METHODS(t, FB_Show_Banner);
    RF_METHODS(t, FB_Hide_Banner);
    RF_METHODS(t, FB_Show_Intrestitial);
    RF_METHODS(t, VideoNet_VideoAd);
}

RF_COMPONENT(AdManager)

}  // namespace rf
