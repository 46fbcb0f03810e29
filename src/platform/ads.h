// The three ad networks' client libraries as the game's adapters use them (Google mobile ads,
// Facebook Audience Network, a video-ad network), and the networks behind them: simulated (loads
// answer after a latency, fill is drawn, shown ads end by themselves) or scripted (nothing happens
// until the console's `ads` command delivers an event). Library events reach the game on the main
// thread at a frame start. While a full-screen ad shows, the game is held: no component runs.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/reflect.h"
#include "platform/service.h"

namespace rf {

class AdNetworks;
class Component;
enum class AdSignal : int;
class SceneObject;

enum class AdNetwork { google, facebook, video };
enum class AdKind { banner, interstitial, rewarded };

// Handlers subscribed to one library event, called in subscription order.
template <class... A>
class AdEvent {
  public:
    void subscribe(std::function<void(A...)> handler) { handlers_.push_back(std::move(handler)); }
    void operator()(const A&... args) const {
        auto handlers = handlers_;  // a handler may subscribe more
        for (auto& h : handlers) h(args...);
    }

  private:
    std::vector<std::function<void(A...)>> handlers_;
};

// Runs `f` for `component`, logging a failure as the engine does for its hooks.
void guard_ad_callback(Component& component, const std::function<void()>& f);

// One banner view, interstitial or rewarded ad as the network sees it.
class AdUnit : public std::enable_shared_from_this<AdUnit> {
  public:
    // A unit that needs registration delivers callbacks only while its registered object lives.
    AdUnit(AdNetworks& networks, AdNetwork network, AdKind kind, std::string ad_id,
           bool needs_registration = false);
    virtual ~AdUnit() = default;
    AdUnit(const AdUnit&) = delete;
    AdUnit& operator=(const AdUnit&) = delete;

    AdNetwork network() const { return network_; }
    AdKind kind() const { return kind_; }
    const std::string& ad_id() const { return ad_id_; }
    bool loading() const { return loading_; }
    bool loaded() const { return loaded_; }
    // A full-screen ad on screen, or a banner drawn on screen.
    bool showing() const { return showing_; }
    bool destroyed() const { return destroyed_; }

  protected:
    void start_load();
    void start_show();
    void destroy_unit();
    void register_with(SceneObject& owner);

  private:
    friend class AdNetworks;
    AdNetworks& networks_;
    AdNetwork network_;
    AdKind kind_;
    std::string ad_id_;
    bool loading_ = false, loaded_ = false, showing_ = false, destroyed_ = false;
    uint64_t load_serial_ = 0;  // a newer load makes the answer to an older one moot
    uint64_t show_serial_ = 0;
    Ref<SceneObject> registered_;  // Facebook: callbacks go through this object
    bool needs_registration_ = false;
};

// A callback that runs `fn` on the `target` component while it lives (inside the engine's guard,
// like any hook), and does nothing after.
template <class T, class... A>
auto while_alive(T* target, void (T::*fn)(A...)) {
    return [ref = Ref<T>(target), fn](const std::decay_t<A>&... args) {
        if (T* t = ref.get()) guard_ad_callback(*t, [&] { (t->*fn)(args...); });
    };
}

// ---- Google mobile ads ----

enum class GoogleAdSize { banner, smart_banner };  // smart: full screen width
enum class GoogleAdPosition { top, bottom };
template <>
struct EnumNames<GoogleAdPosition> {
    static constexpr std::pair<GoogleAdPosition, const char*> values[] = {
        {GoogleAdPosition::top, "top"}, {GoogleAdPosition::bottom, "bottom"}};
};

struct GoogleAdRequest {
    std::vector<std::string> test_devices;
    class Builder;
};
class GoogleAdRequest::Builder {
  public:
    Builder& add_test_device(std::string id) {
        request_.test_devices.push_back(std::move(id));
        return *this;
    }
    GoogleAdRequest build() const { return request_; }

  private:
    GoogleAdRequest request_;
};

struct GoogleReward {
    std::string type;
    double amount = 0;
};

class GoogleBannerView : public AdUnit {
  public:
    GoogleBannerView(AdNetworks& n, std::string id, GoogleAdSize size, GoogleAdPosition position)
        : AdUnit(n, AdNetwork::google, AdKind::banner, std::move(id)), size_(size), position_(position) {}
    AdEvent<> on_ad_loaded;
    AdEvent<std::string> on_ad_failed_to_load;  // the network's message
    AdEvent<> on_ad_opening;
    AdEvent<> on_ad_closed;
    AdEvent<> on_ad_leaving_application;

    GoogleAdSize size() const { return size_; }
    GoogleAdPosition position() const { return position_; }
    // The banner appears at its position once it has loaded.
    void load_ad(const GoogleAdRequest& request);
    void destroy() { destroy_unit(); }

  private:
    GoogleAdSize size_;
    GoogleAdPosition position_;
};

class GoogleInterstitialAd : public AdUnit {
  public:
    GoogleInterstitialAd(AdNetworks& n, std::string id)
        : AdUnit(n, AdNetwork::google, AdKind::interstitial, std::move(id)) {}
    AdEvent<> on_ad_loaded;
    AdEvent<std::string> on_ad_failed_to_load;
    AdEvent<> on_ad_opening;
    AdEvent<> on_ad_closed;
    AdEvent<> on_ad_leaving_application;

    void load_ad(const GoogleAdRequest& request);
    bool is_loaded() const { return loaded(); }
    // Shows a loaded ad full screen; does nothing otherwise.
    void show();
    void destroy() { destroy_unit(); }
};

class GoogleRewardedAd : public AdUnit {
  public:
    GoogleRewardedAd(AdNetworks& n, std::string id)
        : AdUnit(n, AdNetwork::google, AdKind::rewarded, std::move(id)) {}
    AdEvent<> on_ad_loaded;
    AdEvent<std::string> on_ad_failed_to_load;
    AdEvent<> on_ad_opening;
    AdEvent<std::string> on_ad_failed_to_show;
    AdEvent<GoogleReward> on_user_earned_reward;
    AdEvent<> on_ad_closed;

    void load_ad(const GoogleAdRequest& request);
    bool is_loaded() const { return loaded(); }
    void show();
};

class GoogleMobileAds {
  public:
    explicit GoogleMobileAds(AdNetworks& networks) : networks_(networks) {}
    // The completion callback runs at the next frame start.
    void initialize(std::function<void()> on_complete);
    bool initialized() const { return initialized_; }
    std::shared_ptr<GoogleBannerView> create_banner_view(std::string ad_unit_id, GoogleAdSize size,
                                                         GoogleAdPosition position);
    std::shared_ptr<GoogleInterstitialAd> create_interstitial(std::string ad_unit_id);
    std::shared_ptr<GoogleRewardedAd> create_rewarded_ad(std::string ad_unit_id);

  private:
    friend class AdNetworks;
    AdNetworks& networks_;
    bool initialized_ = false;
};

// ---- Facebook Audience Network ----

enum class FacebookAdSize { banner_height_50, banner_height_90, rectangle_height_250 };
// Any other value may be stored; the adapter ignores it.
enum class FacebookAdPosition : int32_t { custom = 0, top = 1, bottom = 2 };
template <>
struct EnumNames<FacebookAdPosition> {
    static constexpr std::pair<FacebookAdPosition, const char*> values[] = {
        {FacebookAdPosition::custom, "custom"},
        {FacebookAdPosition::top, "top"},
        {FacebookAdPosition::bottom, "bottom"}};
};

class FacebookAdView : public AdUnit {
  public:
    FacebookAdView(AdNetworks& n, std::string id, FacebookAdSize size)
        : AdUnit(n, AdNetwork::facebook, AdKind::banner, std::move(id), true), size_(size) {}
    std::function<void()> did_load;
    std::function<void(const std::string&)> did_fail_with_error;
    std::function<void()> will_log_impression;
    std::function<void()> did_click;

    FacebookAdSize size() const { return size_; }
    // Callbacks are delivered only while this object lives.
    void register_object(SceneObject& owner) { register_with(owner); }
    void load_ad();
    // Shows a loaded banner at a named position or at a vertical coordinate (pixels from the top).
    bool show(FacebookAdPosition position);
    bool show(double y);
    void dispose() { destroy_unit(); }
    // Where it was last shown: a named position, or custom with y.
    FacebookAdPosition shown_position() const { return shown_position_; }
    double shown_y() const { return shown_y_; }

  private:
    FacebookAdSize size_;
    FacebookAdPosition shown_position_ = FacebookAdPosition::custom;
    double shown_y_ = 0;
};

class FacebookInterstitialAd : public AdUnit {
  public:
    FacebookInterstitialAd(AdNetworks& n, std::string id)
        : AdUnit(n, AdNetwork::facebook, AdKind::interstitial, std::move(id), true) {}
    std::function<void()> did_load;
    std::function<void(const std::string&)> did_fail_with_error;
    std::function<void()> will_log_impression;
    std::function<void()> did_click;
    std::function<void()> did_close;
    std::function<void()> activity_destroyed;

    void register_object(SceneObject& owner) { register_with(owner); }
    void load_ad();
    // False (and nothing shown) unless loaded.
    bool show();
    void dispose() { destroy_unit(); }
};

class AudienceNetwork {
  public:
    explicit AudienceNetwork(AdNetworks& networks) : networks_(networks) {}
    bool is_initialized() const { return initialized_; }
    void initialize() { initialized_ = true; }
    std::shared_ptr<FacebookAdView> create_ad_view(std::string placement_id, FacebookAdSize size);
    std::shared_ptr<FacebookInterstitialAd> create_interstitial(std::string placement_id);

  private:
    friend class AdNetworks;
    AdNetworks& networks_;
    bool initialized_ = false;
};

// ---- the video-ad network ----

enum class VideoShowResult : int32_t { failed = 0, skipped = 1, finished = 2 };
template <>
struct EnumNames<VideoShowResult> {
    static constexpr std::pair<VideoShowResult, const char*> values[] = {
        {VideoShowResult::failed, "failed"},
        {VideoShowResult::skipped, "skipped"},
        {VideoShowResult::finished, "finished"}};
};

// Receives the library's four callbacks; dropped once its owner component is gone.
struct VideoAdsListener {
    Ref<Component> owner;
    std::function<void(const std::string& placement)> ready;
    std::function<void(const std::string& placement)> did_start;
    std::function<void(const std::string& placement, VideoShowResult result)> did_finish;
    std::function<void(const std::string& message)> did_error;
};

class VideoAds {
  public:
    explicit VideoAds(AdNetworks& networks) : networks_(networks) {}
    void add_listener(VideoAdsListener listener);
    void initialize(std::string game_id, bool test_mode);
    bool is_initialized() const { return initialized_; }
    bool is_ready(const std::string& placement) const;
    // Shows a ready placement full screen; an unready one reports an error to the listeners.
    void show(const std::string& placement);

  private:
    friend class AdNetworks;
    struct Placement {
        std::string id;
        bool ready = false;
        bool loading = false;
        uint64_t load_serial = 0;
    };
    Placement& placement(const std::string& id);
    void clear() {
        listeners_.clear();
        placements_.clear();
        game_id_.clear();
        initialized_ = test_mode_ = false;
        showing_.clear();
    }
    const Placement* find(const std::string& id) const;
    AdNetworks& networks_;
    std::vector<VideoAdsListener> listeners_;
    std::vector<Placement> placements_;
    std::string game_id_;
    bool test_mode_ = false;
    bool initialized_ = false;
    std::string showing_;  // the placement on screen, or empty
    uint64_t show_serial_ = 0;
};

// ---- configuration ----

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

// Reads a network's "simulated" block: {"load_latency": s, "fill": "always"|"never"|0..1,
// "seed": n, "show_seconds": s, "show_outcome": {"interstitial"|"video": E, "rewarded": E}} with
// E one of "closed", "rewarded", "finished" (both: watched to the end), "skipped", "failed".
// On a problem returns false with an error naming the key.
bool read_simulated_network_settings(const Json& block, SimulatedNetworkSettings& out, std::string& error);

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

// The forms the networks accept; an id of another form fails its load with a message.
bool is_google_ad_unit_id(const std::string& id);      // ca-app-pub-<16 digits>/<10 digits>
bool is_google_app_id(const std::string& id);          // ca-app-pub-<16 digits>~<10 digits>
bool is_facebook_placement_id(const std::string& id);  // <digits>_<digits>
bool is_video_game_id(const std::string& id);          // digits

// ---- the service ----

enum class AdMode { scripted, simulated };

class AdNetworks : public Service {
  public:
    explicit AdNetworks(Engine& engine);
    ~AdNetworks() override;

    GoogleMobileAds& google() { return google_; }
    AudienceNetwork& facebook() { return facebook_; }
    VideoAds& video() { return video_; }

    // Ids (the library side: the Google app id, the video placements) and simulated behaviour.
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
    // The console's `ads` command: delivers one library event to the current ad objects.
    // Returns an empty string when done, else the error.
    std::string script(const std::vector<std::string>& args);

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
};

const char* ad_network_name(AdNetwork network);

}  // namespace rf
