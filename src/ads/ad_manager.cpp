// AdManager: forwards each request to one adapter; the interstitial chains test readiness in order
// and ask only the first network that passes (the last one untested).
#include "ads/ad_manager.h"

#include "ads/facebook_ads.h"
#include "ads/google_ads.h"
#include "ads/video_net_ads.h"

namespace rf {

Ref<AdManager> AdManager::Instance;

namespace {
bool google_interstitial_loaded() {
    auto& ad = GoogleAds::Instance->interstitial;
    return ad && ad->is_loaded();
}
}  // namespace

void AdManager::on_create() {
    if (Instance && Instance.get() != this) {
        // Inactive at once, so nothing on the duplicate starts before it is gone.
        object().set_active(false);
        engine().destroy(&object());
        return;
    }
    Instance = this;
    engine().keep_alive(&object());
}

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

void AdManager::Intrestitial_VideoNet_First() {
    if (VideoNetAds::isloadedVideoAd)
        VideoNetAds::Instance->ShowVideoAd();
    else if (FacebookAds::isLoadedIntrestitial)
        FacebookAds::Instance->ShowInterstitial();
    else
        GoogleAds::Instance->ShowInterstitial();
}

void AdManager::Intrestitial_VideoNet_Admob() {
    if (VideoNetAds::isloadedVideoAd)
        VideoNetAds::Instance->ShowVideoAd();
    else
        GoogleAds::Instance->ShowInterstitial();
}

void AdManager::RewardedVideo() {
    VideoNetAds::Instance->ShowRewardedAd();
}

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
    t.static_field("Instance", &Instance);
    t.method("Intrestitial_Facebook_First", &AdManager::Intrestitial_Facebook_First);
    t.method("Intrestitial_Google_First", &AdManager::Intrestitial_Google_First);
    t.method("Intrestitial_VideoNet_First", &AdManager::Intrestitial_VideoNet_First);
    t.method("Intrestitial_VideoNet_Admob", &AdManager::Intrestitial_VideoNet_Admob);
    t.method("RewardedVideo", &AdManager::RewardedVideo);
    t.method("Google_Show_Banner", &AdManager::Google_Show_Banner);
    t.method("Google_Hide_Banner", &AdManager::Google_Hide_Banner);
    t.method("Google_Show_Intrestitial", &AdManager::Google_Show_Intrestitial);
    t.method("Google_Show_RewardedAd", &AdManager::Google_Show_RewardedAd);
    t.method("FB_Show_Banner", &AdManager::FB_Show_Banner);
    t.method("FB_Hide_Banner", &AdManager::FB_Hide_Banner);
    t.method("FB_Show_Intrestitial", &AdManager::FB_Show_Intrestitial);
    t.method("VideoNet_VideoAd", &AdManager::VideoNet_VideoAd);
}

RF_COMPONENT(AdManager)

}  // namespace rf
