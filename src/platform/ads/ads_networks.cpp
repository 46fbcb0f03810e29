// The networks behind the ad libraries: one queue of library events delivered at frame starts,
// the simulated loads, fills and show endings, and what the front end's overlay needs.
#include <algorithm>

#include "platform/ads/ad_networks.h"
#include "platform/ads/ads_signals.h"
#include "platform/core/engine.h"
#include "platform/services/app_service.h"

namespace rf {

const char* ad_network_name(AdNetwork network) {
    switch (network) {
        case AdNetwork::google:
            return "Google";
        case AdNetwork::facebook:
            return "Facebook";
        case AdNetwork::video:
            return "Video network";
    }
    return "";
}

// Without an App service holding a good configuration, config_ keeps the defaults of AdsConfig:
// empty ids, full fill, one second of latency. The closing reset() also seeds the fill draws.
AdNetworks::AdNetworks(Engine& engine)
    : Service(engine), mode_(engine.options().headless ? AdMode::scripted : AdMode::simulated) {
    if (App* app = engine.find_service<App>(); app && app->config_ok())
        config_ = ads_config_from(app->config());
    reset();
}

AdNetworks::~AdNetworks() = default;

// Seeding restarts each network's draws, so the same configuration and the same order of loads
// give the same fills again.
void AdNetworks::configure(AdsConfig config) {
    config_ = std::move(config);
    google_draws_.seed(config_.google.simulated.seed);
    facebook_draws_.seed(config_.facebook.simulated.seed);
    video_draws_.seed(config_.video.simulated.seed);
}

// Returns the library side to its state before any initialize call and drops queued events, so
// none from the previous run is delivered. The mode is kept, as is next_order_, which only has to
// keep growing.
void AdNetworks::reset() {
    pending_.clear();
    retained_.clear();
    units_.clear();
    google_.initialized_ = false;
    facebook_.initialized_ = false;
    video_.clear();
    show_ends_at_ = -1;
    // The ids and settings stay the same; this call is here to restart the fill draws from their
    // seeds.
    configure(config_);
}

void AdNetworks::app_reset() {
    reset();
}

double AdNetworks::now() const {
    return engine_.clock().realtime_since_startup();
}

// Nothing fires inside this call: even a delay of 0 waits for a frame start. The order number
// keeps events with equal due times in posting order.
void AdNetworks::post(double delay, std::function<void()> fire) {
    pending_.push_back({now() + std::max(0.0, delay), next_order_++, std::move(fire)});
}

void AdNetworks::post_to(AdUnit& unit, double delay, std::function<void(AdUnit&)> fire) {
    // The queue holds the unit weakly, so a pending event doesn't keep a dropped ad alive. While
    // the event fires, the locked pointer does, even if a handler releases the last other
    // reference. The unit must be owned by a shared_ptr, as make_unit() arranges.
    post(delay, [weak = std::weak_ptr<AdUnit>(unit.shared_from_this()), fire = std::move(fire)] {
        auto u = weak.lock();
        if (u && !u->destroyed()) fire(*u);
    });
}

// Delivers due events first, then checks the countdown, then sweeps dead units. An ad whose time
// is already up thus still gets its opening or impression event before its closing one.
void AdNetworks::begin_frame() {
    const double t = now();
    // Only what is due now; events posted while these run wait for the next frame start.
    std::vector<Pending> due;
    // Moves later events to the front and due ones to the back, then takes the back out of
    // pending_ before any handler runs, since handlers may post and grow that vector. With t = 6
    // and due times 5, 9 and 3, the 9 stays and the others fire as 3, 5.
    auto split =
        std::stable_partition(pending_.begin(), pending_.end(), [t](const Pending& p) { return p.due > t; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
    pending_.erase(split, pending_.end());
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Pending& p : due) p.fire();

    if (show_ends_at_ >= 0 && t >= show_ends_at_) {
        // Cleared before the ending is delivered: a handler that shows another ad sets a new
        // countdown, which clearing afterwards would erase.
        show_ends_at_ = -1;
        if (!video_.showing_.empty()) {
            // A copy, because showing_ can change while end_video() is still using the name.
            const std::string placement = video_.showing_;
            const bool rewarded = placement == config_.video.rewarded_placement;
            AdEnding ending = rewarded ? config_.video.simulated.rewarded_ending
                                       : config_.video.simulated.interstitial_ending;
            // A timed video ending is either finished or skipped; every ending but watched counts
            // as skipped here.
            end_video(placement,
                      ending == AdEnding::watched ? VideoShowResult::finished : VideoShowResult::skipped);
        } else if (auto unit = full_screen_.lock(); unit && unit->showing()) {
            const SimulatedNetworkSettings& s = simulated(unit->network());
            end_show(*unit, unit->kind() == AdKind::rewarded ? s.rewarded_ending : s.interstitial_ending);
        }
    }
    // Retained units go first: releasing the last owner lets the weak entry in units_ expire and
    // be swept in the same frame.
    std::erase_if(retained_,
                  [](const std::shared_ptr<AdUnit>& u) { return u->destroyed() || !u->registered_; });
    std::erase_if(units_, [](const std::weak_ptr<AdUnit>& w) { return w.expired(); });
}

const SimulatedNetworkSettings& AdNetworks::simulated(AdNetwork network) const {
    switch (network) {
        case AdNetwork::google:
            return config_.google.simulated;
        case AdNetwork::facebook:
            return config_.facebook.simulated;
        case AdNetwork::video:
            break;
    }
    return config_.video.simulated;
}

// Fills of 1 or more and 0 or less answer without a draw and leave the sequence where it was. In
// between, a fill of 0.25 accepts a draw of 0.1 and refuses 0.6. Each network has its own
// generator, so loads on one don't shift the results of another.
bool AdNetworks::draw_fill(AdNetwork network) {
    const double fill = simulated(network).fill;
    if (fill >= 1) return true;
    if (fill <= 0) return false;
    Random& r = network == AdNetwork::google     ? google_draws_
                : network == AdNetwork::facebook ? facebook_draws_
                                                 : video_draws_;
    return r.range(0.0f, 1.0f) < float(fill);
}

// Returns the message for the failed load, or an empty string when the ids are well formed. The
// app id is checked first, so a malformed one fails every Google load whatever the unit id.
std::string AdNetworks::load_problem(const AdUnit& unit) const {
    if (unit.network() == AdNetwork::google) {
        if (!is_google_app_id(config_.google.app_id))
            return str("the app id \"", config_.google.app_id,
                       "\" is not of the form ca-app-pub-<16 digits>~<10 digits>");
        if (!is_google_ad_unit_id(unit.ad_id()))
            return str("the ad unit id \"", unit.ad_id(),
                       "\" is not of the form ca-app-pub-<16 digits>/<10 digits>");
        return {};
    }
    if (!is_facebook_placement_id(unit.ad_id()))
        return str("the placement id \"", unit.ad_id(), "\" is not of the form <digits>_<digits>");
    return {};
}

void AdNetworks::load(AdUnit& unit) {
    unit.loading_ = true;
    unit.loaded_ = false;
    if (unit.kind() == AdKind::banner) unit.showing_ = false;
    // A second load makes the serial 2, so the answer posted with serial 1 finds a mismatch and
    // does nothing; only the newest request is answered.
    const uint64_t serial = ++unit.load_serial_;
    if (mode_ == AdMode::scripted) return;
    std::string problem = load_problem(unit);
    // The outcome is settled at the request, not when the answer is delivered, and a malformed id
    // uses up no fill draw.
    if (problem.empty() && !draw_fill(unit.network())) problem = "No fill";
    post_to(unit, simulated(unit.network()).load_latency, [serial, problem](AdUnit& u) {
        if (u.load_serial_ != serial) return;
        if (problem.empty())
            raise(u, AdSignal::loaded);
        else
            raise(u, AdSignal::failed, problem);
    });
}

// Puts a unit on screen. A banner only becomes visible, while a full-screen ad uses up its load,
// so it must be loaded again before another show, and becomes the ad that holds the game.
void AdNetworks::show(AdUnit& unit) {
    if (unit.kind() == AdKind::banner) {
        unit.showing_ = true;
        return;
    }
    unit.loaded_ = false;
    unit.showing_ = true;
    ++unit.show_serial_;
    full_screen_ = unit.shared_from_this();
    show_ends_at_ = -1;
    if (mode_ == AdMode::scripted) return;
    const SimulatedNetworkSettings& s = simulated(unit.network());
    const AdEnding ending = unit.kind() == AdKind::rewarded ? s.rewarded_ending : s.interstitial_ending;
    if (ending == AdEnding::failed && unit.kind() == AdKind::rewarded) {
        // Undone within the same call, so a rewarded ad set to fail never holds the game; its
        // handlers hear of the failure at the next frame start.
        unit.showing_ = false;
        post_to(unit, 0, [](AdUnit& u) { raise(u, AdSignal::failed_to_show, "The ad failed to show"); });
        return;
    }
    post_to(unit, 0, [](AdUnit& u) {
        raise(u, u.network() == AdNetwork::google ? AdSignal::opening : AdSignal::impression);
    });
    // A failing interstitial does open, but its time is up at once, so the next frame start closes
    // it.
    show_ends_at_ = now() + (ending == AdEnding::failed ? 0 : s.show_seconds);
}

// The order matters to handlers: the reward comes before closed, and Facebook's activity_destroyed
// comes last.
void AdNetworks::end_show(AdUnit& unit, AdEnding ending) {
    if (unit.kind() == AdKind::rewarded && ending == AdEnding::watched) raise(unit, AdSignal::earned);
    raise(unit, AdSignal::closed);
    if (unit.network() == AdNetwork::facebook) raise(unit, AdSignal::activity_destroyed);
}

void AdNetworks::destroyed(AdUnit& unit) {
    // Only the full-screen ad owns the countdown; destroying a banner or an idle unit must not
    // stop it.
    if (full_screen_.lock().get() == &unit) {
        full_screen_.reset();
        show_ends_at_ = -1;
    }
}

// Stops the countdown at once so the ad can't also end by time, but posts the ending, so that
// handlers run at a frame start and not inside the overlay's call.
void AdNetworks::close_full_screen_ad() {
    show_ends_at_ = -1;
    if (!video_.showing_.empty()) {
        // By the time this fires the video may have ended and the same placement may be showing
        // again; the serial tells the two shows apart.
        post(0, [this, placement = video_.showing_, serial = video_.show_serial_] {
            if (video_.showing_ == placement && video_.show_serial_ == serial)
                end_video(placement, VideoShowResult::skipped);
        });
        return;
    }
    auto unit = full_screen_.lock();
    if (!unit || !unit->showing()) return;
    post_to(*unit, 0, [this, serial = unit->show_serial_](AdUnit& u) {
        if (u.showing() && u.show_serial_ == serial) end_show(u, AdEnding::closed);
    });
}

// Searches from the back because make_unit() appends, so the newest live unit of that network and
// kind wins. A unit that was never registered still qualifies; one whose registered object has
// gone does not.
std::shared_ptr<AdUnit> AdNetworks::current(AdNetwork network, AdKind kind) const {
    for (auto it = units_.rbegin(); it != units_.rend(); ++it) {
        auto u = it->lock();
        if (!u || u->destroyed() || u->network() != network || u->kind() != kind) continue;
        if (u->registered_.assigned() && !u->registered_) continue;  // its object is gone
        return u;
    }
    return nullptr;
}

// holds_game() relies on this, so what counts as showing here decides whether components run. With
// an end at 12.5 and the clock at 10, 2.5 seconds are left; an overdue countdown gives 0, and no
// countdown gives -1.
std::optional<AdNetworks::FullScreenAd> AdNetworks::full_screen_ad() const {
    const double left = show_ends_at_ < 0 ? -1.0 : std::max(0.0, show_ends_at_ - now());
    if (!video_.showing_.empty()) {
        const bool rewarded = video_.showing_ == config_.video.rewarded_placement;
        return FullScreenAd{AdNetwork::video, rewarded ? AdKind::rewarded : AdKind::interstitial,
                            ad_network_name(AdNetwork::video), left};
    }
    auto unit = full_screen_.lock();
    if (!unit || unit->destroyed() || !unit->showing()) return std::nullopt;
    return FullScreenAd{unit->network(), unit->kind(), ad_network_name(unit->network()), left};
}

std::vector<AdNetworks::BannerStrip> AdNetworks::banners() const {
    std::vector<BannerStrip> out;
    for (auto& w : units_) {
        auto u = w.lock();
        if (!u || u->destroyed() || !u->showing() || u->kind() != AdKind::banner) continue;
        // Starts as a 50-pixel strip at the top. Google banners change only the edge; for
        // Facebook, custom sets at_y, and bottom leaves both top and at_y false.
        BannerStrip strip{u->network(), ad_network_name(u->network()), true, false, 0, 50};
        if (auto* g = dynamic_cast<const GoogleBannerView*>(u.get())) {
            strip.top = g->position() == GoogleAdPosition::top;
        } else if (auto* f = dynamic_cast<const FacebookAdView*>(u.get())) {
            strip.top = f->shown_position() == FacebookAdPosition::top;
            strip.at_y = f->shown_position() == FacebookAdPosition::custom;
            strip.y = f->shown_y();
            strip.height = f->size() == FacebookAdSize::banner_height_50   ? 50
                           : f->size() == FacebookAdSize::banner_height_90 ? 90
                                                                           : 250;
        }
        out.push_back(strip);
    }
    return out;
}

RF_SERVICE(AdNetworks, 10)

}  // namespace rf
