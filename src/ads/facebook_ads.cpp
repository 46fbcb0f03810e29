// FacebookAds: the Facebook Audience Network adapter.
#include "ads/facebook_ads.h"

#include "platform/render.h"

rf::Ref<FacebookAds> FacebookAds::Instance;
bool FacebookAds::isBannerloaded = false;
bool FacebookAds::isLoadedIntrestitial = false;

rf::AdNetworks& FacebookAds::networks() {
    return engine().service<rf::AdNetworks>();
}

rf::ScreenOrientation FacebookAds::screen_orientation() {
    return rf::screen_orientation(engine().service<rf::Screen>());
}

const std::string& FacebookAds::banner_id() {
    return FB_BannerID.empty() ? networks().config().facebook.banner_id : FB_BannerID;
}
const std::string& FacebookAds::interstitial_id() {
    return FB_IntrestitialID.empty() ? networks().config().facebook.interstitial_id : FB_IntrestitialID;
}

void FacebookAds::on_create() {
    if (!Instance) Instance = this;
}

void FacebookAds::on_start() {
    rf::AudienceNetwork& library = networks().facebook();
    if (library.is_initialized()) return;
    library.initialize();
    if (!banner_id().empty()) LoadBanner();
    if (!interstitial_id().empty()) RequestIntrestitial();
}

void FacebookAds::LoadBanner() {
    if (adView) adView->dispose();
    adView = networks().facebook().create_ad_view(banner_id(), rf::FacebookAdSize::banner_height_50);
    adView->register_object(object());
    currentAdViewPosition = rf::FacebookAdPosition::custom;
    adView->did_load = rf::while_alive(this, &FacebookAds::banner_loaded);
    adView->did_fail_with_error = rf::while_alive(this, &FacebookAds::banner_failed);
    adView->will_log_impression = rf::while_alive(this, &FacebookAds::banner_ignored);
    adView->did_click = rf::while_alive(this, &FacebookAds::banner_ignored);
    adView->load_ad();
}

void FacebookAds::banner_loaded() {
    currentScreenOrientation = screen_orientation();
    isBannerloaded = true;
}

void FacebookAds::banner_failed(std::string) {
    isBannerloaded = false;
}

void FacebookAds::ShowBanner(rf::FacebookAdPosition position) {
    if (isBannerloaded && adView)
        adView->show(position);
    else
        LoadBanner();
}

void FacebookAds::HideBanner() {
    if (adView) adView->dispose();
    rf::log_info("AdViewTest was destroyed!");
    isBannerloaded = false;
    LoadBanner();
}

void FacebookAds::on_rect_resized() {
    if (!adView || screen_orientation() == currentScreenOrientation) return;
    SetAdViewPosition(currentAdViewPosition);
    currentScreenOrientation = screen_orientation();
}

void FacebookAds::SetAdViewPosition(rf::FacebookAdPosition adPosition) {
    if (!adView) return;
    switch (adPosition) {
        case rf::FacebookAdPosition::custom:
            adView->show(100.0);
            currentAdViewPosition = rf::FacebookAdPosition::custom;
            break;
        case rf::FacebookAdPosition::top:
            adView->show(rf::FacebookAdPosition::top);
            currentAdViewPosition = rf::FacebookAdPosition::top;
            break;
        case rf::FacebookAdPosition::bottom:
            adView->show(rf::FacebookAdPosition::bottom);
            currentAdViewPosition = rf::FacebookAdPosition::bottom;
            break;
    }
}

void FacebookAds::RequestIntrestitial() {
    // The previous interstitial is not disposed here; the library keeps it until it is.
    interstitialAd = networks().facebook().create_interstitial(interstitial_id());
    interstitialAd->register_object(object());
    interstitialAd->did_load = rf::while_alive(this, &FacebookAds::interstitial_loaded);
    interstitialAd->did_fail_with_error = rf::while_alive(this, &FacebookAds::interstitial_failed);
    interstitialAd->will_log_impression = rf::while_alive(this, &FacebookAds::interstitial_impression);
    interstitialAd->did_click = rf::while_alive(this, &FacebookAds::interstitial_clicked);
    interstitialAd->did_close = rf::while_alive(this, &FacebookAds::interstitial_closed);
    interstitialAd->activity_destroyed = rf::while_alive(this, &FacebookAds::interstitial_destroyed);
    interstitialAd->load_ad();
}

void FacebookAds::interstitial_loaded() {
    rf::log_info("Interstitial ad loaded.");
    isLoadedIntrestitial = true;
    didClose = false;
}

void FacebookAds::interstitial_failed(std::string error) {
    rf::log_info("Interstitial ad failed to load with error: " + error);
}

void FacebookAds::interstitial_impression() {
    rf::log_info("Interstitial ad logged impression.");
}

void FacebookAds::interstitial_clicked() {
    rf::log_info("Interstitial ad clicked.");
}

void FacebookAds::interstitial_closed() {
    rf::log_info("Interstitial ad did close.");
    didClose = true;
    if (interstitialAd) interstitialAd->dispose();
    RequestIntrestitial();
}

void FacebookAds::interstitial_destroyed() {
    if (didClose) return;
    rf::log_info("Interstitial activity destroyed without being closed first.");
    rf::log_info("Game should resume.");
}

void FacebookAds::ShowInterstitial() {
    if (isLoadedIntrestitial && interstitialAd) {
        interstitialAd->show();
        isLoadedIntrestitial = false;
    } else {
        RequestIntrestitial();
    }
}

void FacebookAds::bind(rf::TypeBuilder<FacebookAds>& t) {
    t.static_field("Instance", &Instance);
    t.static_field("isBannerloaded", &isBannerloaded);
    t.static_field("isLoadedIntrestitial", &isLoadedIntrestitial);
    t.field("FB_BannerID", &FacebookAds::FB_BannerID);
    t.field("FB_IntrestitialID", &FacebookAds::FB_IntrestitialID);
    t.method("LoadBanner", &FacebookAds::LoadBanner);
    t.method("ShowBanner", &FacebookAds::ShowBanner);
    t.method("HideBanner", &FacebookAds::HideBanner);
    t.method("SetAdViewPosition", &FacebookAds::SetAdViewPosition);
    t.method("RequestIntrestitial", &FacebookAds::RequestIntrestitial);
    t.method("ShowInterstitial", &FacebookAds::ShowInterstitial);
}

RF_COMPONENT(FacebookAds)
