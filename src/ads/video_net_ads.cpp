// VideoNetAds: the video network adapter. The library's readiness answer decides what is shown;
// the flags only tell the mediation and the rewarded offer what the listener has heard.
#include "ads/video_net_ads.h"

#include "mission/game_manager_outcome.h"

namespace rf {

Ref<VideoNetAds> VideoNetAds::Instance;
bool VideoNetAds::isloadedVideoAd = false;
bool VideoNetAds::isloadedRewardedVideoAd = false;

AdNetworks& VideoNetAds::networks() {
    return engine().service<AdNetworks>();
}

// The scene's value, or the configured one when the scene leaves it empty.
const std::string& VideoNetAds::video_placement() {
    return videoPlacement.empty() ? networks().config().video.video_placement : videoPlacement;
}

const std::string& VideoNetAds::rewarded_placement() {
    return RewardVideoPlacement.empty() ? networks().config().video.rewarded_placement : RewardVideoPlacement;
}

void VideoNetAds::on_create() {
    if (!Instance) Instance = this;
}

void VideoNetAds::on_start() {
    VideoAds& library = networks().video();
    library.add_listener({this, while_alive(this, &VideoNetAds::OnVideoNetAdsReady),
                          while_alive(this, &VideoNetAds::OnVideoNetAdsDidStart),
                          while_alive(this, &VideoNetAds::OnVideoNetAdsDidFinish),
                          while_alive(this, &VideoNetAds::OnVideoNetAdsDidError)});
    // A scene without a game id takes the network's test mode from the configuration too.
    const auto& configured = networks().config().video;
    if (gameId.empty())
        library.initialize(configured.game_id, configured.test_mode);
    else
        library.initialize(gameId, testMode);
}

void VideoNetAds::ShowVideoAd() {
    if (networks().video().is_ready(video_placement())) networks().video().show(video_placement());
}

void VideoNetAds::ShowRewardedAd() {
    if (networks().video().is_ready(rewarded_placement())) networks().video().show(rewarded_placement());
}

void VideoNetAds::OnVideoNetAdsReady(std::string placementId) {
    if (placementId == rewarded_placement())
        isloadedRewardedVideoAd = true;
    else
        isloadedVideoAd = true;
}

void VideoNetAds::OnVideoNetAdsDidStart(std::string) {
    log_info("OnvideonetAdDidStart");
}

void VideoNetAds::OnVideoNetAdsDidFinish(std::string placementId, VideoShowResult showResult) {
    if (placementId != rewarded_placement()) {
        // Skippable videos pay nothing, whatever their result.
        isloadedVideoAd = false;
        return;
    }
    if (auto* manager = game_manager::Instance()) {
        if (showResult == VideoShowResult::failed || showResult == VideoShowResult::skipped)
            manager->OnAdskiped();
        else if (showResult == VideoShowResult::finished)
            manager->RewardPlayer();
    }
    isloadedRewardedVideoAd = false;
}

void VideoNetAds::OnVideoNetAdsDidError(std::string) {
    isloadedVideoAd = false;
    isloadedRewardedVideoAd = false;
}

void VideoNetAds::bind(TypeBuilder<VideoNetAds>& t) {
    RF_STATICS(t, Instance);
    RF_STATICS(t, isloadedVideoAd);
    RF_STATICS(t, isloadedRewardedVideoAd);
    RF_FIELDS(t, gameId);
    RF_FIELDS(t, testMode);
    RF_FIELDS(t, videoPlacement);
    RF_FIELDS(t, RewardVideoPlacement);
    RF_METHODS(t, ShowVideoAd);
    RF_METHODS(t, ShowRewardedAd);
    RF_METHODS(t, OnVideoNetAdsReady);
    RF_METHODS(t, OnVideoNetAdsDidStart);
    RF_METHODS(t, OnVideoNetAdsDidFinish);
    RF_METHODS(t, OnVideoNetAdsDidError);
}

RF_COMPONENT(VideoNetAds)

}  // namespace rf
