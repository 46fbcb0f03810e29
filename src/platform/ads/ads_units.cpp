// The Google and Facebook ad objects and library entry points: thin shells over AdNetworks.
#include "platform/ads/ad_networks.h"
#include "platform/core/engine.h"

namespace rf {

// Gives the game the library's ad objects while leaving the work to AdNetworks. The create
// functions build units through make_unit(), and their load and show calls pass through AdUnit's
// start_load() and start_show(), which filter out calls on destroyed or unloaded units. Results
// come back later as events, not as return values. Callbacks passed to the guard function run
// under the engine's guard on behalf of their component.
void guard_ad_callback(Component& component, const std::function<void()>& f) {
    component.engine().guard(component, "an ad callback", f);
}

AdUnit::AdUnit(AdNetworks& networks, AdNetwork network, AdKind kind, std::string ad_id,
               bool needs_registration)
    : networks_(networks),
      network_(network),
      kind_(kind),
      ad_id_(std::move(ad_id)),
      needs_registration_(needs_registration) {}

// Retains the unit on the first registration only; later calls just change the owner. The test
// must come before the assignment, and the unit must already be held by a shared_ptr for
// shared_from_this() to work.
void AdUnit::register_with(SceneObject& owner) {
    if (!registered_.assigned()) networks_.retain(shared_from_this());
    registered_ = &owner;
}

void AdUnit::start_load() {
    if (!destroyed_) networks_.load(*this);
}

// A show before the load has finished is silently ignored, which is all a Google caller gets; the
// Facebook show() functions test the same conditions first so they can return false.
void AdUnit::start_show() {
    if (!destroyed_ && loaded_) networks_.show(*this);
}

// Repeated calls do nothing, so AdNetworks is told once. The flags are cleared before that call,
// so it sees a unit that is neither loaded nor showing.
void AdUnit::destroy_unit() {
    if (destroyed_) return;
    destroyed_ = true;
    loading_ = loaded_ = showing_ = false;
    networks_.destroyed(*this);
}

void GoogleBannerView::load_ad(const GoogleAdRequest&) {
    start_load();
}

void GoogleInterstitialAd::load_ad(const GoogleAdRequest&) {
    start_load();
}

void GoogleInterstitialAd::show() {
    start_show();
}

void GoogleRewardedAd::load_ad(const GoogleAdRequest&) {
    start_load();
}

void GoogleRewardedAd::show() {
    start_show();
}

void GoogleMobileAds::initialize(std::function<void()> on_complete) {
    initialized_ = true;
    // The flag is already set when the callback runs, and posting keeps it from running inside
    // initialize(). An empty callback is not posted.
    if (on_complete) networks_.post(0, std::move(on_complete));
}

std::shared_ptr<GoogleBannerView> GoogleMobileAds::create_banner_view(std::string ad_unit_id,
                                                                      GoogleAdSize size,
                                                                      GoogleAdPosition position) {
    return networks_.make_unit<GoogleBannerView>(std::move(ad_unit_id), size, position);
}

std::shared_ptr<GoogleInterstitialAd> GoogleMobileAds::create_interstitial(std::string ad_unit_id) {
    return networks_.make_unit<GoogleInterstitialAd>(std::move(ad_unit_id));
}

std::shared_ptr<GoogleRewardedAd> GoogleMobileAds::create_rewarded_ad(std::string ad_unit_id) {
    return networks_.make_unit<GoogleRewardedAd>(std::move(ad_unit_id));
}

void FacebookAdView::load_ad() {
    start_load();
}
void FacebookInterstitialAd::load_ad() {
    start_load();
}

bool FacebookAdView::show(FacebookAdPosition position) {
    if (destroyed() || !loaded()) return false;
    // Stored before start_show() so the position is in place when AdNetworks handles the show. A
    // refused call returns above and keeps the previous position.
    shown_position_ = position;
    start_show();
    return true;
}

// Marks the position as custom, which is what makes shown_y_ meaningful; the other overload leaves
// an old y behind.
bool FacebookAdView::show(double y) {
    if (destroyed() || !loaded()) return false;
    shown_position_ = FacebookAdPosition::custom;
    shown_y_ = y;
    start_show();
    return true;
}

// True means the request was passed on, not that the ad has finished; the closing arrives later
// through did_close.
bool FacebookInterstitialAd::show() {
    if (destroyed() || !loaded()) return false;
    start_show();
    return true;
}

std::shared_ptr<FacebookAdView> AudienceNetwork::create_ad_view(std::string placement_id,
                                                                FacebookAdSize size) {
    return networks_.make_unit<FacebookAdView>(std::move(placement_id), size);
}

std::shared_ptr<FacebookInterstitialAd> AudienceNetwork::create_interstitial(std::string placement_id) {
    return networks_.make_unit<FacebookInterstitialAd>(std::move(placement_id));
}

}  // namespace rf
