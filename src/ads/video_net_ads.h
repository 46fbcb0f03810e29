// VideoNetAds: drives the video-ad network's library: tracks which of its two placements is ready,
// shows them on request, and turns the end of a rewarded video into a reward or a refusal.
#pragma once
#include <string>

#include "platform/ads/ad_networks.h"
#include "platform/core/engine.h"

namespace rf {

class VideoNetAds : public Component {
  public:
    static Ref<VideoNetAds> Instance;

    // Set in the scene; an empty id is taken from the configuration (with its test mode, for gameId).
    std::string gameId;
    bool testMode = false;
    std::string videoPlacement;
    std::string RewardVideoPlacement;
    // Readiness flags are class-level: they outlive the scene like the other cross-component state.
    static bool isloadedVideoAd;
    static bool isloadedRewardedVideoAd;

    void on_create() override;
    void on_start() override;

    void ShowVideoAd();
    void ShowRewardedAd();

    void OnVideoNetAdsReady(std::string placementId);
    void OnVideoNetAdsDidStart(std::string placementId);
    void OnVideoNetAdsDidFinish(std::string placementId, VideoShowResult showResult);
    void OnVideoNetAdsDidError(std::string message);

    static void bind(TypeBuilder<VideoNetAds>& t);

  private:
    AdNetworks& networks();
    const std::string& video_placement();
    const std::string& rewarded_placement();
};

}  // namespace rf
