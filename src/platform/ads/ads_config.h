// The ad networks' ids and simulated behaviour, from the game's configuration.
#pragma once
#include <cstdint>
#include <string>

namespace rf {

// How the simulated viewer ends a shown full-screen ad.
enum class AdEnding { closed, watched, skipped, failed };

struct SimulatedNetworkSettings {
    double load_latency = 1;  // seconds of real time from a load request to its answer
    double fill = 1;          // chance that a load is filled: "always" 1, "never" 0
    uint64_t seed = 1;        // of the fill draws
    double show_seconds = 3;  // how long a shown ad stays before it ends by itself
    AdEnding interstitial_ending = AdEnding::closed;  // interstitials, the skippable video
    AdEnding rewarded_ending = AdEnding::watched;     // rewarded ads and videos
};

struct AdsConfig {
    struct Google {
        std::string app_id, banner_id, interstitial_id, rewarded_id, test_device_id;
        SimulatedNetworkSettings simulated;
    } google;
    struct Facebook {
        std::string banner_id, interstitial_id;
        SimulatedNetworkSettings simulated;
    } facebook;
    struct Video {
        std::string game_id;
        bool test_mode = true;
        std::string video_placement, rewarded_placement;
        SimulatedNetworkSettings simulated;
    } video;
};

struct GameConfig;
// The ad networks' part of the game's configuration.
AdsConfig ads_config_from(const GameConfig& game);

// The forms the networks accept; an id of another form fails its load with a message.
bool is_google_ad_unit_id(const std::string& id);      // ca-app-pub-<16 digits>/<10 digits>
bool is_google_app_id(const std::string& id);          // ca-app-pub-<16 digits>~<10 digits>
bool is_facebook_placement_id(const std::string& id);  // <digits>_<digits>
bool is_video_game_id(const std::string& id);          // digits

}  // namespace rf
