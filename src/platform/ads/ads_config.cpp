// The ad networks' part of the game's configuration (config/game.json, read by the App service).
#include "platform/ads/ads_config.h"

#include "platform/ads/audience_network.h"
#include "platform/ads/google_mobile_ads.h"
#include "platform/services/config.h"

namespace rf {
namespace {

// Maps the configured outcome to how a shown ad ends. Both rewarded and finished become watched,
// the one ending for which end_show() raises earned and begin_frame() reports a video as finished.
AdEnding ending_of(ShowOutcome outcome) {
    switch (outcome) {
        case ShowOutcome::closed:
            return AdEnding::closed;
        case ShowOutcome::rewarded:
        case ShowOutcome::finished:
            return AdEnding::watched;
        case ShowOutcome::skipped:
            return AdEnding::skipped;
        case ShowOutcome::failed:
            return AdEnding::failed;
    }
    // Reached only when the value matches no enumerator; such an ad simply closes, with no reward.
    return AdEnding::closed;
}

SimulatedNetworkSettings settings_of(const SimulatedNetwork& s, ShowOutcome interstitial,
                                     ShowOutcome rewarded) {
    // Filled by position, so the order must follow the fields of SimulatedNetworkSettings. The two
    // endings share a type: swapping them would still compile and give interstitials the rewarded
    // ending.
    return {s.load_latency,     s.fill, uint64_t(s.seed), s.show_seconds, ending_of(interstitial),
            ending_of(rewarded)};
}

}  // namespace

AdsConfig ads_config_from(const GameConfig& game) {
    AdsConfig out;
    const GoogleConfig& g = game.google;
    out.google = {
        g.app_id,          g.banner_id,
        g.interstitial_id, g.rewarded_id,
        g.test_device_id,  settings_of(g.simulated, g.simulated.interstitial, g.simulated.rewarded)};
    const FacebookConfig& f = game.facebook;
    // The Facebook library has no rewarded ads, so closed merely fills the rewarded slot.
    out.facebook = {f.banner_id, f.interstitial_id,
                    settings_of(f.simulated, f.simulated.interstitial, ShowOutcome::closed)};
    const VideoNetworkConfig& v = game.video;
    // The skippable video's outcome goes into the interstitial slot, which begin_frame() reads for
    // placements other than the rewarded one.
    out.video = {v.game_id, v.test_mode, v.video_placement, v.rewarded_placement,
                 settings_of(v.simulated, v.simulated.video, v.simulated.rewarded)};
    return out;
}

}  // namespace rf
