// FacebookAds: the Facebook Audience Network adapter.
#include "ads/facebook_ads.h"

#include "platform/render/render.h"

namespace rf {

// Runs one banner and one interstitial through the Audience Network library, each going from
// creation through handler setup to load, with the show left to a later request. Library callbacks
// set the static readiness flags, and the show methods read them to choose between showing and
// loading again. A closed interstitial or a hidden banner is replaced at once by a new load.
// AdManager reads the interstitial flag directly to pick a network.
Ref<FacebookAds> FacebookAds::Instance;
bool FacebookAds::isBannerloaded = false;
bool FacebookAds::isLoadedIntrestitial = false;

AdNetworks& FacebookAds::networks() {
    return engine().service<AdNetworks>();
}

ScreenOrientation FacebookAds::screen_orientation() {
    // The rf:: prefix is required: inside the class the plain name finds this member, which hides
    // the free function.
    return rf::screen_orientation(engine().service<Screen>());
}

// Returns a reference to either the component's string or the configuration's, so callers must not
// hold it beyond the life of its owner.
const std::string& FacebookAds::banner_id() {
    return FB_BannerID.empty() ? networks().config().facebook.banner_id : FB_BannerID;
}
const std::string& FacebookAds::interstitial_id() {
    return FB_IntrestitialID.empty() ? networks().config().facebook.interstitial_id : FB_IntrestitialID;
}

void FacebookAds::on_create() {
    // The first component keeps the reference; a later one stays in its scene but does not replace
    // it.
    if (!Instance) Instance = this;
}

void FacebookAds::on_start() {
    AudienceNetwork& library = networks().facebook();
    // Once the library is initialized, another component's start requests nothing; its ads load
    // only through later calls.
    if (library.is_initialized()) return;
    library.initialize();
    // An empty id here means that neither the scene nor the configuration names a placement, so no
    // load is tried.
    if (!banner_id().empty()) LoadBanner();
    if (!interstitial_id().empty()) RequestIntrestitial();
}

void FacebookAds::LoadBanner() {
    // Releases the old view before its pointer is overwritten.
    if (adView) adView->dispose();
    adView = networks().facebook().create_ad_view(banner_id(), FacebookAdSize::banner_height_50);
    adView->register_object(object());
    // A new view has not been placed anywhere yet, so the position remembered from the old one is
    // dropped.
    currentAdViewPosition = FacebookAdPosition::custom;
    // Handlers are attached before load_ad, so that a quick result cannot arrive with nobody
    // listening.
    adView->did_load = while_alive(this, &FacebookAds::banner_loaded);
    adView->did_fail_with_error = while_alive(this, &FacebookAds::banner_failed);
    adView->will_log_impression = while_alive(this, &FacebookAds::banner_ignored);
    adView->did_click = while_alive(this, &FacebookAds::banner_ignored);
    adView->load_ad();
}

void FacebookAds::banner_loaded() {
    // Stores the orientation at load time as the baseline that on_rect_resized compares with.
    currentScreenOrientation = screen_orientation();
    isBannerloaded = true;
}

void FacebookAds::banner_failed(std::string) {
    isBannerloaded = false;
}

// A call that finds no loaded banner only starts a load; banner_loaded sets the flag but does not
// show the view, so the caller has to ask again.
void FacebookAds::ShowBanner(FacebookAdPosition position) {
    if (isBannerloaded && adView)
        adView->show(position);
    else
        LoadBanner();
}

void FacebookAds::HideBanner() {
    if (adView) adView->dispose();
    log_info("AdViewTest was destroyed!");
    // Cleared before the reload, so ShowBanner does not try to show the new view until
    // banner_loaded has run.
    isBannerloaded = false;
    LoadBanner();
}

void FacebookAds::on_rect_resized() {
    // A resize that leaves the orientation unchanged is ignored, so the banner is placed again
    // only after a turn.
    if (!adView || screen_orientation() == currentScreenOrientation) return;
    SetAdViewPosition(currentAdViewPosition);
    currentScreenOrientation = screen_orientation();
}

void FacebookAds::SetAdViewPosition(FacebookAdPosition adPosition) {
    if (!adView) return;
    switch (adPosition) {
        case FacebookAdPosition::custom:
            adView->show(100.0);
            currentAdViewPosition = FacebookAdPosition::custom;
            break;
        case FacebookAdPosition::top:
            adView->show(FacebookAdPosition::top);
            currentAdViewPosition = FacebookAdPosition::top;
            break;
        case FacebookAdPosition::bottom:
            adView->show(FacebookAdPosition::bottom);
            currentAdViewPosition = FacebookAdPosition::bottom;
            break;
    }
}

void FacebookAds::RequestIntrestitial() {
    // The previous interstitial is not disposed here; the library keeps it until it is.
    interstitialAd = networks().facebook().create_interstitial(interstitial_id());
    interstitialAd->register_object(object());
    interstitialAd->did_load = while_alive(this, &FacebookAds::interstitial_loaded);
    interstitialAd->did_fail_with_error = while_alive(this, &FacebookAds::interstitial_failed);
    interstitialAd->will_log_impression = while_alive(this, &FacebookAds::interstitial_impression);
    interstitialAd->did_click = while_alive(this, &FacebookAds::interstitial_clicked);
    interstitialAd->did_close = while_alive(this, &FacebookAds::interstitial_closed);
    interstitialAd->activity_destroyed = while_alive(this, &FacebookAds::interstitial_destroyed);
    interstitialAd->load_ad();
}

void FacebookAds::interstitial_loaded() {
    log_info("Interstitial ad loaded.");
    isLoadedIntrestitial = true;
    // Resets the close mark for the new ad, so that interstitial_destroyed can tell whether this
    // one was closed.
    didClose = false;
}

void FacebookAds::interstitial_failed(std::string error) {
    log_info("Interstitial ad failed to load with error: " + error);
}

void FacebookAds::interstitial_impression() {
    log_info("Interstitial ad logged impression.");
}

void FacebookAds::interstitial_clicked() {
    log_info("Interstitial ad clicked.");
}

void FacebookAds::interstitial_closed() {
    log_info("Interstitial ad did close.");
    // Set before the dispose, so an activity_destroyed event that follows a normal close is not
    // reported as an unexpected end.
    didClose = true;
    if (interstitialAd) interstitialAd->dispose();
    // Loads the replacement straight away; isLoadedIntrestitial stays false after the show until
    // interstitial_loaded runs for it.
    RequestIntrestitial();
}

void FacebookAds::interstitial_destroyed() {
    // Destruction after a close is the normal end and needs no log; only an activity that ended
    // without one gets past this test.
    if (didClose) return;
    log_info("Interstitial activity destroyed without being closed first.");
    log_info("Game should resume.");
}

void FacebookAds::ShowInterstitial() {
    if (isLoadedIntrestitial && interstitialAd) {
        interstitialAd->show();
        // A loaded ad serves one show. Clearing the flag also makes AdManager's chains move on to
        // another network until the next load succeeds.
        isLoadedIntrestitial = false;
    } else {
        RequestIntrestitial();
    }
}

void FacebookAds::bind(TypeBuilder<FacebookAds>& t) {
    RF_STATICS(t, Instance);
    RF_STATICS(t, isBannerloaded);
    RF_STATICS(t, isLoadedIntrestitial);
    RF_FIELDS(t, FB_BannerID);
    RF_FIELDS(t, FB_IntrestitialID);
    RF_METHODS(t, LoadBanner);
    RF_METHODS(t, ShowBanner);
    RF_METHODS(t, HideBanner);
    RF_METHODS(t, SetAdViewPosition);
    RF_METHODS(t, RequestIntrestitial);
    RF_METHODS(t, ShowInterstitial);
}

RF_COMPONENT(FacebookAds)

}  // namespace rf
