// GoogleAds: the Google network adapter. Handlers write fixed lines to the log; the two rewarded
// events that decide the reward are not logged.
#include "ads/google_ads.h"

#include "mission/game_manager_outcome.h"

namespace rf {

// Runs a banner, an interstitial and a rewarded ad through the Google library, with each request
// building a new ad object, subscribing handlers and then loading. Interstitial and rewarded ads
// are requested at start and again after each close, while a banner is made only when asked for.
// Rewarded ads also report to the game manager: earning sets a flag, and closing turns that flag
// into a reward or a skip. Readiness is asked of the ad objects themselves rather than kept in
// flags.
Ref<GoogleAds> GoogleAds::Instance;

AdNetworks& GoogleAds::networks() {
    return engine().service<AdNetworks>();
}

// The scene's id, or the configured one when the scene leaves it empty.
const std::string& GoogleAds::banner_id() {
    return bannerId.empty() ? networks().config().google.banner_id : bannerId;
}
const std::string& GoogleAds::interstitial_id() {
    return intrestitialId.empty() ? networks().config().google.interstitial_id : intrestitialId;
}
const std::string& GoogleAds::rewarded_id() {
    return rewardedId.empty() ? networks().config().google.rewarded_id : rewardedId;
}

void GoogleAds::on_create() {
    // The first component keeps the reference; later ones neither replace it nor remove
    // themselves.
    if (!Instance) Instance = this;
}

void GoogleAds::on_start() {
    // The completion callback is empty, and the requests below are issued without waiting for it.
    networks().google().initialize([] {});
    // An ad type with no id in the scene or the configuration is not requested at start.
    if (!interstitial_id().empty()) RequestInterstitial();
    if (!rewarded_id().empty()) RequestRewardedVideoAds();
}

GoogleAdRequest GoogleAds::CreateAdRequest() {
    // Banner, interstitial and rewarded loads all use this request, so the configured test device
    // applies to each of them.
    return GoogleAdRequest::Builder().add_test_device(networks().config().google.test_device_id).build();
}

// The position is given when the view is created, so moving a banner means building a new one.
void GoogleAds::RequestBanner(GoogleAdPosition pos) {
    // Destroys the old view first, so that two banners are not on screen together.
    if (bannerView) bannerView->destroy();
    bannerView = networks().google().create_banner_view(banner_id(), GoogleAdSize::smart_banner, pos);
    // Subscriptions come before load_ad, so that no early event is missed; the other two request
    // methods keep the same order.
    bannerView->on_ad_loaded.subscribe(while_alive(this, &GoogleAds::HandleAdLoaded));
    bannerView->on_ad_failed_to_load.subscribe(while_alive(this, &GoogleAds::HandleAdFailedToLoad));
    bannerView->on_ad_opening.subscribe(while_alive(this, &GoogleAds::HandleAdOpened));
    bannerView->on_ad_closed.subscribe(while_alive(this, &GoogleAds::HandleAdClosed));
    bannerView->on_ad_leaving_application.subscribe(while_alive(this, &GoogleAds::HandleAdLeftApplication));
    bannerView->load_ad(CreateAdRequest());
}

void GoogleAds::HideBanner() {
    if (bannerView) bannerView->destroy();
}

void GoogleAds::RequestInterstitial() {
    // An interstitial still loading or waiting to be shown is given up here, so a repeated request
    // starts from nothing.
    if (interstitial) interstitial->destroy();
    interstitial = networks().google().create_interstitial(interstitial_id());
    interstitial->on_ad_loaded.subscribe(while_alive(this, &GoogleAds::HandleInterstitialLoaded));
    interstitial->on_ad_failed_to_load.subscribe(
        while_alive(this, &GoogleAds::HandleInterstitialFailedToLoad));
    interstitial->on_ad_opening.subscribe(while_alive(this, &GoogleAds::HandleInterstitialOpened));
    interstitial->on_ad_closed.subscribe(while_alive(this, &GoogleAds::HandleInterstitialClosed));
    interstitial->on_ad_leaving_application.subscribe(
        while_alive(this, &GoogleAds::HandleInterstitialLeftApplication));
    interstitial->load_ad(CreateAdRequest());
}

void GoogleAds::RequestRewardedVideoAds() {
    // The previous rewarded ad is dropped, not destroyed.
    rewardedAd = networks().google().create_rewarded_ad(rewarded_id());
    rewardedAd->on_ad_loaded.subscribe(while_alive(this, &GoogleAds::HandleRewardedAdLoaded));
    rewardedAd->on_ad_failed_to_load.subscribe(while_alive(this, &GoogleAds::HandleRewardedAdFailedToLoad));
    rewardedAd->on_ad_opening.subscribe(while_alive(this, &GoogleAds::HandleRewardedAdOpening));
    rewardedAd->on_ad_failed_to_show.subscribe(while_alive(this, &GoogleAds::HandleRewardedAdFailedToShow));
    // Earning and closing arrive as separate events: this one only records the reward, and
    // HandleRewardedAdClosed pays it.
    rewardedAd->on_user_earned_reward.subscribe(while_alive(this, &GoogleAds::HandleUserEarnedReward));
    rewardedAd->on_ad_closed.subscribe(while_alive(this, &GoogleAds::HandleRewardedAdClosed));
    rewardedAd->load_ad(CreateAdRequest());
}

void GoogleAds::ShowInterstitial() {
    // The pointer test covers calls made before any request, for example when no id was set at
    // start.
    if (interstitial && interstitial->is_loaded()) {
        interstitial->show();
    } else {
        log_info("Interstitial is not ready yet");
        // Starts a load but does not show its result; the player sees an ad only if a later call
        // finds it ready.
        RequestInterstitial();
    }
}

void GoogleAds::ShowRewardedAd() {
    // If this is false, the game manager hears nothing from this call, neither reward nor skip, so
    // a caller that needs an answer should ask isLoadedRewardedAd first.
    if (isLoadedRewardedAd()) {
        rewardedAd->show();
    } else {
        log_info("Rewarded ad is not ready yet");
        RequestRewardedVideoAds();
    }
}

bool GoogleAds::isLoadedRewardedAd() {
    return rewardedAd && rewardedAd->is_loaded();
}

// The banner handlers only write to the log, so after a failed load there is no banner until
// RequestBanner is called again.
void GoogleAds::HandleAdLoaded() {
    log_info("HandleAdLoaded event received");
}
void GoogleAds::HandleAdFailedToLoad(std::string message) {
    // The logged name differs from the method's, which matters when searching a log for banner
    // failures.
    log_info("HandleFailedToReceiveAd event received with message: " + message);
}
void GoogleAds::HandleAdOpened() {
    log_info("HandleAdOpened event received");
}
void GoogleAds::HandleAdClosed() {
    log_info("HandleAdClosed event received");
}
void GoogleAds::HandleAdLeftApplication() {
    log_info("HandleAdLeftApplication event received");
}

void GoogleAds::HandleInterstitialLoaded() {
    log_info("HandleInterstitialLoaded event received");
}
// No retry happens here; the next ShowInterstitial finds the ad not loaded and requests another.
void GoogleAds::HandleInterstitialFailedToLoad(std::string message) {
    log_info("HandleInterstitialFailedToLoad event received with message: " + message);
}
void GoogleAds::HandleInterstitialOpened() {
    log_info("HandleInterstitialOpened event received");
}
void GoogleAds::HandleInterstitialClosed() {
    log_info("HandleInterstitialClosed event received");
    // Prepares the next interstitial as soon as this one closes, so it has time to load before it
    // is needed.
    RequestInterstitial();
}
void GoogleAds::HandleInterstitialLeftApplication() {
    log_info("HandleInterstitialLeftApplication event received");
}

void GoogleAds::HandleRewardedAdLoaded() {
    log_info("HandleRewardedAdLoaded event received");
}
// As with interstitials, a new load waits for the next show call, here ShowRewardedAd.
void GoogleAds::HandleRewardedAdFailedToLoad(std::string message) {
    log_info("HandleRewardedAdFailedToLoad event received with message: " + message);
}
void GoogleAds::HandleRewardedAdOpening() {
    log_info("HandleRewardedAdOpening event received");
}
void GoogleAds::HandleRewardedAdFailedToShow(std::string) {
    // An ad that cannot be shown counts as skipped, so the game gets an answer. Without a game
    // manager there is nobody to tell, and the event is dropped.
    if (auto* manager = game_manager::Instance()) manager->OnAdskiped();
}
void GoogleAds::HandleUserEarnedReward(GoogleReward) {
    // Any earned reward counts; it is paid when the ad closes.
    earnedReward = true;
}
void GoogleAds::HandleRewardedAdClosed() {
    // If the player earns the reward and then closes the ad, earnedReward is true and RewardPlayer
    // runs; if the ad closes early, it is still false and OnAdskiped runs. One close leads to
    // exactly one of the two calls when a manager exists.
    if (auto* manager = game_manager::Instance()) {
        if (earnedReward)
            manager->RewardPlayer();
        else
            manager->OnAdskiped();
    }
    // Cleared even when no manager was there to pay, so a reward from this ad cannot be credited
    // to the next one.
    earnedReward = false;
    // Comes after the outcome is settled, and replaces the used ad so that another can be offered
    // later.
    RequestRewardedVideoAds();
}

void GoogleAds::bind(TypeBuilder<GoogleAds>& t) {
    RF_STATICS(t, Instance);
    RF_FIELDS(t, appId);
    RF_FIELDS(t, bannerId);
    RF_FIELDS(t, intrestitialId);
    RF_FIELDS(t, rewardedId);
    RF_METHODS(t, RequestBanner);
    RF_METHODS(t, HideBanner);
    RF_METHODS(t, RequestInterstitial);
    RF_METHODS(t, RequestRewardedVideoAds);
    RF_METHODS(t, ShowInterstitial);
    RF_METHODS(t, ShowRewardedAd);
    RF_METHODS(t, isLoadedRewardedAd);
}

RF_COMPONENT(GoogleAds)

}  // namespace rf
