// The service behind the three ad libraries: simulated or scripted networks, one event queue
// delivered at frame starts, and the full-screen ad that holds the game.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ads_config.h"
#include "platform/ads/audience_network.h"
#include "platform/ads/google_mobile_ads.h"
#include "platform/ads/video_ads.h"
#include "platform/core/result.h"
#include "platform/core/service.h"

namespace rf {

enum class AdMode { scripted, simulated };

class AdNetworks : public Service {
  public:
    explicit AdNetworks(Engine& engine);
    ~AdNetworks() override;

    GoogleMobileAds& google() { return google_; }
    AudienceNetwork& facebook() { return facebook_; }
    VideoAds& video() { return video_; }

    // Ids (the library side: the Google app id, the video placements) and simulated behaviour;
    // taken from the App service's configuration when the engine starts.
    void configure(AdsConfig config);
    const AdsConfig& config() const { return config_; }
    // Scripted by default when headless, simulated otherwise.
    AdMode mode() const { return mode_; }
    void set_mode(AdMode mode) { mode_ = mode; }

    // For the front end's "Test ad" overlay: the full-screen ad on screen, if any.
    struct FullScreenAd {
        AdNetwork network;
        AdKind kind;
        std::string network_name;  // "Google", "Facebook", "Video network"
        double seconds_left;       // until it ends by itself; negative when scripted
    };
    std::optional<FullScreenAd> full_screen_ad() const;
    // The overlay's close button: the viewer leaves the ad now (a video counts as skipped).
    void close_full_screen_ad();
    // For the "Test banner" strips: banners on screen.
    struct BannerStrip {
        AdNetwork network;
        std::string network_name;
        bool top;         // at the top edge, else at the bottom or at y
        bool at_y;        // placed at a vertical coordinate
        double y;         // pixels from the top, when at_y
        int height = 50;  // pixels
    };
    std::vector<BannerStrip> banners() const;
    bool holds_game() const override { return full_screen_ad().has_value(); }

    // What each network has: one JSON object with a member per network.
    Json state() const;
    // The console's `ads` command: delivers one library event to the current ad objects, or says
    // what is wrong with the command.
    Result<void> script(const std::vector<std::string>& args);

    // Every event the networks deliver to the game, as the words of an `ads` command ("videonet
    // finish PLACEMENT skipped"), at the frame start that delivers it: a recording keeps them and
    // its replay sends them again through script(). What the game's own calls bring about (the
    // answer to initialize, an unready placement's error) is left out: a replay brings it about too.
    using EventTap = std::function<void(const std::vector<std::string>& words)>;
    void set_event_tap(EventTap tap) { event_tap_ = std::move(tap); }
    // Puts back the video placements that were ready and which current full-screen ads were
    // loading or loaded, from what state() said (a replay starts from the run's ads).
    void restore_readiness(const Json& state);

    void begin_frame() override;
    // Events and the shown ad's countdown go on under the ad.
    void held_frame() override { begin_frame(); }
    void app_reset() override;

  private:
    friend class AdUnit;
    friend class GoogleMobileAds;
    friend class AudienceNetwork;
    friend class VideoAds;
    // Library side, used by the ad objects.
    void load(AdUnit& unit);
    void show(AdUnit& unit);
    void destroyed(AdUnit& unit);
    template <class T, class... A>
    std::shared_ptr<T> make_unit(A&&... args) {
        auto unit = std::make_shared<T>(*this, std::forward<A>(args)...);
        units_.push_back(unit);
        return unit;
    }
    // Registered Facebook objects live on in the library until disposed or their object goes.
    void retain(std::shared_ptr<AdUnit> unit) { retained_.push_back(std::move(unit)); }
    void video_initialized();
    void video_show(const std::string& placement);
    void video_load(const std::string& placement);
    void notify_video(const std::function<void(VideoAdsListener&)>& call);
    double now() const;
    // Runs `fire` at the first frame start at least `delay` seconds of real time from now.
    void post(double delay, std::function<void()> fire);
    void post_to(AdUnit& unit, double delay, std::function<void(AdUnit&)> fire);

    struct Pending {
        double due;
        uint64_t order;
        std::function<void()> fire;
    };
    // Applies a library event to the unit's state and calls the game's handlers.
    static void raise(AdUnit& unit, AdSignal signal, const std::string& message = {});
    std::shared_ptr<AdUnit> current(AdNetwork network, AdKind kind) const;
    const SimulatedNetworkSettings& simulated(AdNetwork network) const;
    bool draw_fill(AdNetwork network);
    std::string load_problem(const AdUnit& unit) const;
    void end_show(AdUnit& unit, AdEnding ending);
    void end_video(const std::string& placement, VideoShowResult result);
    void reset();
    void note(std::vector<std::string> words) const {
        if (event_tap_) event_tap_(words);
    }
    // The words of an event raised at a unit (addressed, as the console does, to the current one).
    static std::vector<std::string> event_words(const AdUnit& unit, AdSignal signal,
                                                const std::string& message);

    GoogleMobileAds google_{*this};
    AudienceNetwork facebook_{*this};
    VideoAds video_{*this};
    AdsConfig config_;
    AdMode mode_;
    std::vector<std::weak_ptr<AdUnit>> units_;
    std::weak_ptr<AdUnit> full_screen_;
    std::vector<std::shared_ptr<AdUnit>> retained_;
    std::vector<Pending> pending_;
    uint64_t next_order_ = 1;
    Random google_draws_, facebook_draws_, video_draws_;
    double show_ends_at_ = -1;  // real time at which the full-screen ad ends by itself
    EventTap event_tap_;
};

const char* ad_network_name(AdNetwork network);

}  // namespace rf
