// GoogleAds: drives Google's mobile-ads library: one banner, one interstitial, one rewarded ad;
// reloads after use and turns a rewarded ad's close into a reward or a refusal.
#pragma once
#include <memory>
#include <string>

#include "platform/ads/ad_networks.h"
#include "platform/core/engine.h"

namespace rf {

class GoogleAds : public Component {
  public:
    static Ref<GoogleAds> Instance;

    std::shared_ptr<GoogleBannerView> bannerView;
    std::shared_ptr<GoogleInterstitialAd> interstitial;
    std::shared_ptr<GoogleRewardedAd> rewardedAd;
    // Ad ids set in the scene; an empty one is taken from the game's configuration.
    std::string appId;
    std::string bannerId;
    std::string intrestitialId;
    std::string rewardedId;
    bool earnedReward = false;

    void on_create() override;
    void on_start() override;

    GoogleAdRequest CreateAdRequest();
    void RequestBanner(GoogleAdPosition pos);
    void HideBanner();
    void RequestInterstitial();
    void RequestRewardedVideoAds();
    void ShowInterstitial();
    void ShowRewardedAd();
    bool isLoadedRewardedAd();

    void HandleAdLoaded();
    void HandleAdFailedToLoad(std::string message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(std::string message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(std::string message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(std::string message);
    void HandleUserEarnedReward(GoogleReward reward);
    void HandleRewardedAdClosed();

    static void bind(TypeBuilder<GoogleAds>& t);

  private:
    AdNetworks& networks();
    const std::string& banner_id();
    const std::string& interstitial_id();
    const std::string& rewarded_id();
};

}  // namespace rf
