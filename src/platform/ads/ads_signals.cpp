// Library events applied to the ad objects and handed to the game's handlers; the video network's
// placements, listeners and show endings.
#include "platform/ads/ads_signals.h"

#include "platform/ads/ad_networks.h"
#include "platform/core/log.h"

namespace rf {
namespace {

// Applies library events to the ad objects and the video placements, then tells the game. For an
// ad object, raise() records the event, updates the flags and then lets deliver() pick the handler
// by concrete type. For video, loads, starts and endings change the placement first and reach the
// game through notify_video(). In simulated mode these steps are scheduled here with post(); in
// scripted mode the console supplies them. Handlers see updated state because flags change before
// they are called.
template <class F>
void call(const F& f) {
    if (f) f();
}
template <class F, class A>
void call(const F& f, const A& a) {
    if (f) f(a);
}

// Handles the four events that the Google types share and returns false for the rest, so the
// caller can try those particular to its type.
bool deliver_google_common(auto& ad, AdSignal signal, const std::string& message) {
    switch (signal) {
        case AdSignal::loaded:
            ad.on_ad_loaded();
            return true;
        case AdSignal::failed:
            ad.on_ad_failed_to_load(message);
            return true;
        case AdSignal::opening:
            ad.on_ad_opening();
            return true;
        case AdSignal::closed:
            ad.on_ad_closed();
            return true;
        default:
            return false;
    }
}

// Picks the handlers by the object's real type. A signal that type has no handler for falls
// through without effect.
void deliver(AdUnit& unit, AdSignal signal, const std::string& message) {
    if (auto* banner = dynamic_cast<GoogleBannerView*>(&unit)) {
        if (!deliver_google_common(*banner, signal, message) && signal == AdSignal::left_application)
            banner->on_ad_leaving_application();
    } else if (auto* inter = dynamic_cast<GoogleInterstitialAd*>(&unit)) {
        if (!deliver_google_common(*inter, signal, message) && signal == AdSignal::left_application)
            inter->on_ad_leaving_application();
    } else if (auto* rewarded = dynamic_cast<GoogleRewardedAd*>(&unit)) {
        if (deliver_google_common(*rewarded, signal, message)) return;
        if (signal == AdSignal::failed_to_show) rewarded->on_ad_failed_to_show(message);
        if (signal == AdSignal::earned) rewarded->on_user_earned_reward(GoogleReward{"Reward", 1});
    } else if (auto* view = dynamic_cast<FacebookAdView*>(&unit)) {
        if (signal == AdSignal::loaded) call(view->did_load);
        if (signal == AdSignal::failed) call(view->did_fail_with_error, message);
        if (signal == AdSignal::impression) call(view->will_log_impression);
        if (signal == AdSignal::clicked) call(view->did_click);
    } else if (auto* fb = dynamic_cast<FacebookInterstitialAd*>(&unit)) {
        if (signal == AdSignal::loaded) call(fb->did_load);
        if (signal == AdSignal::failed) call(fb->did_fail_with_error, message);
        if (signal == AdSignal::impression) call(fb->will_log_impression);
        if (signal == AdSignal::clicked) call(fb->did_click);
        if (signal == AdSignal::closed) call(fb->did_close);
        if (signal == AdSignal::activity_destroyed) call(fb->activity_destroyed);
    }
}

}  // namespace

// Order matters: the event is recorded, then the flags change, then the handler runs, so a handler
// that asks loaded() gets the new answer. Events for a destroyed object are dropped before they
// are recorded.
void AdNetworks::raise(AdUnit& unit, AdSignal signal, const std::string& message) {
    if (unit.destroyed_) return;
    unit.networks_.note(event_words(unit, signal, message));
    auto keep = unit.shared_from_this();  // a handler may drop the game's last reference
    const bool full_screen = unit.kind() != AdKind::banner;
    switch (signal) {
        case AdSignal::loaded:
            unit.loading_ = false;
            unit.loaded_ = true;
            // Google banners appear as soon as they load.
            if (unit.kind() == AdKind::banner && unit.network() == AdNetwork::google) unit.showing_ = true;
            break;
        case AdSignal::failed:
            unit.loading_ = false;
            unit.loaded_ = false;
            // A failed load takes a banner off the screen, but leaves showing_ alone for a
            // full-screen ad, which ends only through the closing signals below.
            if (!full_screen) unit.showing_ = false;
            break;
        case AdSignal::closed:
        case AdSignal::failed_to_show:
        case AdSignal::activity_destroyed:
            if (full_screen) unit.showing_ = false;
            // Cancels the pending timed end only if this object is the full-screen ad now showing;
            // closing another one must not cut that timer.
            if (unit.networks_.full_screen_.lock() == keep) unit.networks_.show_ends_at_ = -1;
            break;
        default:
            break;
    }
    // Without a live owner the handlers are withheld, yet the record and the flags above have
    // already been updated, so the object's state stays true to the event.
    if (unit.needs_registration_ && !unit.registered_) return;
    deliver(unit, signal, message);
}

// ---- the video network ----

VideoAds::Placement& VideoAds::placement(const std::string& id) {
    for (Placement& p : placements_)
        if (p.id == id) return p;
    placements_.push_back({id});
    return placements_.back();
}

const VideoAds::Placement* VideoAds::find(const std::string& id) const {
    for (const Placement& p : placements_)
        if (p.id == id) return &p;
    return nullptr;
}

void VideoAds::add_listener(VideoAdsListener listener) {
    listeners_.push_back(std::move(listener));
}

void VideoAds::initialize(std::string game_id, bool test_mode) {
    game_id_ = std::move(game_id);
    test_mode_ = test_mode;
    initialized_ = true;
    networks_.video_initialized();
}

bool VideoAds::is_ready(const std::string& id) const {
    const Placement* p = find(id);
    return p && p->ready;
}

void VideoAds::show(const std::string& id) {
    if (!is_ready(id)) {
        // The error is posted rather than raised here, so the listener does not run inside the
        // game's own show() call.
        networks_.post(0, [this, id] {
            networks_.notify_video(
                [&](VideoAdsListener& l) { call(l.did_error, str("Placement \"", id, "\" is not ready")); });
        });
        return;
    }
    // One video at a time: a request made while another is showing is ignored, with no error
    // callback.
    if (!showing_.empty()) return;
    showing_ = id;
    ++show_serial_;
    networks_.video_show(id);
}

void AdNetworks::notify_video(const std::function<void(VideoAdsListener&)>& call_one) {
    // Looping over a copy also means a listener added during this event first hears the next one.
    auto listeners = video_.listeners_;  // a callback may add listeners
    for (VideoAdsListener& l : listeners)
        if (!l.owner.assigned() || l.owner) call_one(l);
    // Pruning waits until the calls are done and drops only listeners whose owner was set and is
    // now gone; those without an owner stay.
    std::erase_if(video_.listeners_,
                  [](const VideoAdsListener& l) { return l.owner.assigned() && !l.owner; });
}

void AdNetworks::video_initialized() {
    if (mode_ == AdMode::scripted) return;
    if (!is_video_game_id(video_.game_id_)) {
        post(0, [this, id = video_.game_id_] {
            note({"videonet", "error", str("The game id \"", id, "\" is not a number")});
            notify_video([&](VideoAdsListener& l) {
                call(l.did_error, str("The game id \"", id, "\" is not a number"));
            });
        });
        return;
    }
    for (const std::string& p : {config_.video.video_placement, config_.video.rewarded_placement})
        if (!p.empty()) video_load(p);
}

void AdNetworks::video_load(const std::string& id) {
    VideoAds::Placement& p = video_.placement(id);
    p.loading = true;
    // Marks this load as the newest. If a placement is loaded twice, with serials 1 and 2, the
    // first callback finds 2 stored and returns, so only the second can make it ready.
    const uint64_t serial = ++p.load_serial;
    const bool filled = draw_fill(AdNetwork::video);
    post(config_.video.simulated.load_latency, [this, id, serial, filled] {
        VideoAds::Placement& pl = video_.placement(id);
        if (pl.load_serial != serial) return;
        pl.loading = false;
        // Starts a fresh load with its own fill draw and the full latency, and no listener hears
        // of the miss.
        if (!filled) return video_load(id);  // the network keeps trying
        note({"videonet", "ready", id});
        pl.ready = true;
        notify_video([&](VideoAdsListener& l) { call(l.ready, id); });
    });
}

void AdNetworks::video_show(const std::string& id) {
    // Clears any earlier end time first, because the scripted and failed paths return without
    // setting one.
    show_ends_at_ = -1;
    if (mode_ == AdMode::scripted) return;
    const SimulatedNetworkSettings& s = config_.video.simulated;
    const AdEnding ending =
        id == config_.video.rewarded_placement ? s.rewarded_ending : s.interstitial_ending;
    if (ending == AdEnding::failed) {
        // Cleared at once, so another show() can be accepted before the posted failure arrives. No
        // start event is sent on this path.
        video_.showing_.clear();
        post(0, [this, id] { end_video(id, VideoShowResult::failed); });
        return;
    }
    post(0, [this, id] {
        note({"videonet", "start", id});
        notify_video([&](VideoAdsListener& l) { call(l.did_start, id); });
    });
    show_ends_at_ = now() + s.show_seconds;
}

// The placement stops being ready and the show is cleared before listeners run, so did_finish may
// call show() for another ready placement. In simulated mode the next load starts after them; in
// scripted mode the placement waits for a ready event.
void AdNetworks::end_video(const std::string& id, VideoShowResult result) {
    for (auto [value, name] : EnumNames<VideoShowResult>::values)
        if (value == result) note({"videonet", "finish", id, name});
    video_.placement(id).ready = false;
    // If another placement is showing by now, its state and end time are left alone.
    if (video_.showing_ == id) {
        video_.showing_.clear();
        show_ends_at_ = -1;
    }
    notify_video([&](VideoAdsListener& l) {
        if (l.did_finish) l.did_finish(id, result);
    });
    if (mode_ == AdMode::simulated) video_load(id);
}

}  // namespace rf
