// FacebookAds: drives the Audience Network library: one banner view and one interstitial, loaded at
// start, shown on request; the banner is placed again when the screen turns.
#pragma once
#include <memory>
#include <string>

#include "platform/ads/ad_networks.h"
#include "platform/core/engine.h"
#include "platform/services/screen_orientation.h"

namespace rf {

class FacebookAds : public Component {
  public:
    static Ref<FacebookAds> Instance;

    // Placement ids set in the scene; an empty one is taken from the game's configuration.
    std::string FB_BannerID;
    std::shared_ptr<FacebookAdView> adView;
    FacebookAdPosition currentAdViewPosition = FacebookAdPosition::custom;
    ScreenOrientation currentScreenOrientation = ScreenOrientation::unknown;
    // Readiness flags are class-level: they outlive the scene like the other cross-component state.
    static bool isBannerloaded;
    std::string FB_IntrestitialID;
    std::shared_ptr<FacebookInterstitialAd> interstitialAd;
    static bool isLoadedIntrestitial;
    bool didClose = false;

    void on_create() override;
    void on_start() override;
    void on_rect_resized() override;

    void LoadBanner();
    void ShowBanner(FacebookAdPosition position);
    void HideBanner();
    void SetAdViewPosition(FacebookAdPosition adPosition);
    void RequestIntrestitial();
    void ShowInterstitial();

    static void bind(TypeBuilder<FacebookAds>& t);

  private:
    AdNetworks& networks();
    ScreenOrientation screen_orientation();
    const std::string& banner_id();
    const std::string& interstitial_id();
    void banner_loaded();
    void banner_failed(std::string error);
    void banner_ignored() {}
    void interstitial_loaded();
    void interstitial_failed(std::string error);
    void interstitial_impression();
    void interstitial_clicked();
    void interstitial_closed();
    void interstitial_destroyed();
};

}  // namespace rf
