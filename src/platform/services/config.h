// The game's configuration (config/game.json): product name, links, ad-network ids, simulated networks.
//
// Layout (every key is required; unknown keys are errors; // comments are allowed):
//
// {
//   "product_name": "Ringflight",
//   "links": {
//     "store_page":      "https://...",          // rate buttons and the share text
//     "privacy_policy":  "https://...",
//     "developer_page":  "https://...",
//     "cross_promotion": [ { "name": "Other game", "url": "https://..." } ]
//   },
//   "google": {
//     "app_id":          "ca-app-pub-<16 digits>~<10 digits>",
//     "banner_id":       "ca-app-pub-<16 digits>/<10 digits>",   // ad-unit ids; "" leaves the unit out
//     "interstitial_id": "ca-app-pub-<16 digits>/<10 digits>",
//     "rewarded_id":     "ca-app-pub-<16 digits>/<10 digits>",
//     "test_device_id":  "<32 hexadecimal digits>",
//     "simulated": { <simulated block>, "show_outcome": { "interstitial": "closed",
//                                                         "rewarded": "rewarded" | "closed" | "failed" } }
//   },
//   "facebook": {
//     "banner_id":       "<digits>_<digits>",   // placement ids; "" leaves the placement out
//     "interstitial_id": "<digits>_<digits>",
//     "simulated": { <simulated block>, "show_outcome": { "interstitial": "closed" } }
//   },
//   "video": {
//     "game_id":             "<digits>",
//     "test_mode":           true,
//     "video_placement":     "<letters, digits, _ or ->",   // "" leaves the placement out
//     "rewarded_placement":  "<letters, digits, _ or ->",
//     "simulated": { <simulated block>, "show_outcome": { "video": "finished" | "skipped" | "failed",
//                                                         "rewarded": "finished" | "skipped" | "failed" } }
//   }
// }
//
// <simulated block>: "load_latency": seconds >= 0 from a load request to its answer;
//                    "fill": "always", "never" or a chance from 0 to 1 that a load succeeds;
//                    "seed": integer seed of the fill draws;
//                    "show_seconds": seconds > 0 that a shown ad stays on screen.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace rf {

// How the simulated viewer ends a shown ad.
enum class ShowOutcome { closed, rewarded, failed, finished, skipped };

struct SimulatedNetwork {
    double load_latency = 0;  // seconds
    double fill = 1;          // chance that a load succeeds: "always" is 1, "never" 0
    int64_t seed = 0;
    double show_seconds = 1;
};

struct CrossPromotionLink {
    std::string name;
    std::string url;
};

struct GameLinks {
    std::string store_page;
    std::string privacy_policy;
    std::string developer_page;
    std::vector<CrossPromotionLink> cross_promotion;
};

struct GoogleConfig {
    std::string app_id;
    std::string banner_id;
    std::string interstitial_id;
    std::string rewarded_id;
    std::string test_device_id;
    struct Simulated : SimulatedNetwork {
        ShowOutcome interstitial = ShowOutcome::closed;
        ShowOutcome rewarded = ShowOutcome::rewarded;
    } simulated;
};

struct FacebookConfig {
    std::string banner_id;
    std::string interstitial_id;
    struct Simulated : SimulatedNetwork {
        ShowOutcome interstitial = ShowOutcome::closed;
    } simulated;
};

struct VideoNetworkConfig {
    std::string game_id;
    bool test_mode = true;
    std::string video_placement;
    std::string rewarded_placement;
    struct Simulated : SimulatedNetwork {
        ShowOutcome video = ShowOutcome::finished;
        ShowOutcome rewarded = ShowOutcome::finished;
    } simulated;
};

struct GameConfig {
    std::string product_name;
    GameLinks links;
    GoogleConfig google;
    FacebookConfig facebook;
    VideoNetworkConfig video;
};

// Reads and validates a configuration file. Bad data names the file and, as its field, the dotted
// key ("google.simulated.fill"); it stops at the first problem.
Result<GameConfig> load_config(const std::filesystem::path& path);
// Validates configuration text; file_name only names the source in the error.
Result<GameConfig> parse_config(std::string_view json, std::string_view file_name);
// The one line the game prints for a bad configuration: "config: <file>: <key> <problem>".
std::string config_error_line(const BadData& bad);

// Whether url is an absolute http or https address with a host and no blanks or control characters.
bool is_web_url(std::string_view url);

}  // namespace rf
