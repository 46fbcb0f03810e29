// The console's `ads` command: one library event at a time to the current ad objects, and `ads state`.
#include "platform/ads/ad_networks.h"
#include "platform/ads/ads_signals.h"
#include "platform/console/console_commands.h"
#include "platform/core/codec.h"
#include "platform/core/engine.h"
#include "platform/render/render.h"
#include "platform/services/screen_orientation.h"

namespace rf {
namespace {

// Turns the words of an `ads` command into library events and turns events back into the same
// words. script() checks the words first and then queues the effect through post() or post_to(),
// so success means the event was accepted, not that handlers have run. signals_of() is the shared
// table: script() reads it from name to signal, event_words() from signal to name, which keeps
// recorded events replayable. state() reports the ad objects and the video network as JSON, and
// restore_readiness() reads the readiness part of that shape back.
const char* const k_usage =
    "ads state | ads google banner|interstitial|rewarded EVENT [MESSAGE] | ads facebook "
    "banner|interstitial EVENT [MESSAGE] | ads facebook orientation portrait|landscape | ads videonet "
    "ready|start PLACEMENT | ads videonet finish PLACEMENT failed|skipped|finished | ads videonet error "
    "MESSAGE";

// Joins the words from index from with single spaces, undoing the console's split: {"google",
// "banner", "failed", "no", "fill"} from 3 gives "no fill". A start past the end gives an empty
// string, so a message may be left out.
std::string rest(const std::vector<std::string>& args, size_t from) {
    std::string out;
    for (size_t i = from; i < args.size(); ++i) out += (out.empty() ? "" : " ") + args[i];
    return out;
}

struct SignalName {
    const char* name;
    AdSignal signal;
    bool message;  // takes the rest of the line as the library's message
};

// Which events each kind of object can receive.
std::vector<SignalName> signals_of(AdNetwork network, AdKind kind) {
    if (network == AdNetwork::google) {
        if (kind == AdKind::rewarded)
            return {
                {"loaded", AdSignal::loaded, false},   {"failed", AdSignal::failed, true},
                {"opening", AdSignal::opening, false}, {"earned", AdSignal::earned, false},
                {"closed", AdSignal::closed, false},   {"failed-to-show", AdSignal::failed_to_show, true}};
        return {{"loaded", AdSignal::loaded, false},
                {"failed", AdSignal::failed, true},
                {"opening", AdSignal::opening, false},
                {"closed", AdSignal::closed, false},
                {"left", AdSignal::left_application, false}};
    }
    // Facebook kinds share these four. The function does not refuse a Facebook rewarded ad itself;
    // script() does that before it asks for the table.
    std::vector<SignalName> out = {{"loaded", AdSignal::loaded, false},
                                   {"failed", AdSignal::failed, true},
                                   {"impression", AdSignal::impression, false},
                                   {"clicked", AdSignal::clicked, false}};
    if (kind == AdKind::interstitial) {
        out.push_back({"closed", AdSignal::closed, false});
        out.push_back({"destroyed", AdSignal::activity_destroyed, false});
    }
    return out;
}

const char* kind_name(AdKind kind) {
    return kind == AdKind::banner ? "banner" : kind == AdKind::interstitial ? "interstitial" : "rewarded";
}

// Gives JSON null when there is no current object, so a reader can tell a missing ad from one that
// is merely not loaded.
Json unit_json(const std::shared_ptr<AdUnit>& u) {
    if (!u) return nullptr;
    Json j = {
        {"id", u->ad_id()}, {"loading", u->loading()}, {"loaded", u->loaded()}, {"showing", u->showing()}};
    if (auto* g = dynamic_cast<const GoogleBannerView*>(u.get()))
        j["position"] = g->position() == GoogleAdPosition::top ? "top" : "bottom";
    // A Facebook view gets its position from show(), not at creation, so the position is reported
    // only while it is showing, and y only for a custom position.
    if (auto* f = dynamic_cast<const FacebookAdView*>(u.get()); f && f->showing()) {
        const FacebookAdPosition p = f->shown_position();
        j["position"] = p == FacebookAdPosition::top      ? "top"
                        : p == FacebookAdPosition::bottom ? "bottom"
                                                          : "custom";
        if (p == FacebookAdPosition::custom) j["y"] = f->shown_y();
    }
    return j;
}

const char* network_word(AdNetwork network) {
    return network == AdNetwork::google ? "google" : network == AdNetwork::facebook ? "facebook" : "videonet";
}

}  // namespace

// Builds the words script() would accept for this event: a failed Google banner gives {"google",
// "banner", "failed", message}. The message stays one word here even if it contains spaces; rest()
// returns it unchanged.
std::vector<std::string> AdNetworks::event_words(const AdUnit& unit, AdSignal signal,
                                                 const std::string& message) {
    std::vector<std::string> words = {network_word(unit.network()), kind_name(unit.kind())};
    for (const SignalName& s : signals_of(unit.network(), unit.kind()))
        if (s.signal == signal) {
            words.push_back(s.name);
            if (s.message) words.push_back(message);
            return words;
        }
    // The number is the enum value, so failed_to_show on a Google interstitial becomes "signal 6".
    // That single word matches no name in signals_of().
    words.push_back("signal " + std::to_string(int(signal)));  // none the console sends: refused on replay
    return words;
}

// Takes JSON in the shape state() returns and writes only the readiness flags, without calling
// handlers. Missing members and members of the wrong type are skipped, leaving the current value
// alone. Banners and whatever is showing are not restored.
void AdNetworks::restore_readiness(const Json& state) {
    if (!state.is_object()) return;
    // Callers check is_object() on the value before passing it in; a null result means the member
    // is absent.
    auto member = [](const Json& j, const char* name) -> const Json* {
        auto it = j.find(name);
        return it != j.end() ? &*it : nullptr;
    };
    const Json* video = member(state, "videonet");
    const Json* ready = video && video->is_object() ? member(*video, "ready") : nullptr;
    if (ready && ready->is_array()) {
        // The saved list names only placements that were ready, so the others must be cleared
        // first or they would keep a stale true. With A ready now and ["B"] saved, A ends up false
        // and B true. placement() adds B if it is not known yet.
        for (VideoAds::Placement& p : video_.placements_) p.ready = false;
        for (const Json& id : *ready)
            if (id.is_string()) video_.placement(id.get<std::string>()).ready = true;
    }
    for (AdNetwork network : {AdNetwork::google, AdNetwork::facebook}) {
        const Json* net = member(state, network_word(network));
        for (AdKind kind : {AdKind::interstitial, AdKind::rewarded}) {
            const Json* was = net && net->is_object() ? member(*net, kind_name(kind)) : nullptr;
            auto unit = current(network, kind);
            // Flags go only onto an object that exists now; a saved entry never creates one. A
            // saved null, meaning there was no object, also ends here.
            if (!unit || !was || !was->is_object()) continue;
            const Json* loading = member(*was, "loading");
            const Json* loaded = member(*was, "loaded");
            if (loading && loading->is_boolean()) unit->loading_ = loading->get<bool>();
            if (loaded && loaded->is_boolean()) unit->loaded_ = loaded->get<bool>();
        }
    }
}

Json AdNetworks::state() const {
    Json google = {{"initialized", google_.initialized()},
                   {"banner", unit_json(current(AdNetwork::google, AdKind::banner))},
                   {"interstitial", unit_json(current(AdNetwork::google, AdKind::interstitial))},
                   {"rewarded", unit_json(current(AdNetwork::google, AdKind::rewarded))}};
    Json facebook = {{"initialized", facebook_.is_initialized()},
                     {"banner", unit_json(current(AdNetwork::facebook, AdKind::banner))},
                     {"interstitial", unit_json(current(AdNetwork::facebook, AdKind::interstitial))}};
    Json ready = Json::array();
    for (auto& p : video_.placements_)
        if (p.ready) ready.push_back(p.id);
    size_t listeners = 0;
    // Counts listeners that would still be called: those never given an owner, and those whose
    // owner is still there. The same test is used in notify_video().
    for (auto& l : video_.listeners_)
        if (!l.owner.assigned() || l.owner) ++listeners;
    Json video = {{"initialized", video_.is_initialized()},
                  {"game_id", video_.game_id_},
                  {"test_mode", video_.test_mode_},
                  {"listeners", listeners},
                  {"ready", ready},
                  {"showing", video_.showing_.empty() ? Json(nullptr) : Json(video_.showing_)}};
    return {{"mode", mode_ == AdMode::scripted ? "scripted" : "simulated"},
            {"google", google},
            {"facebook", facebook},
            {"videonet", video}};
}

// Runs in two stages: the words are checked at once and errors returned, then the event is queued
// with delay 0. The queued functions hold copies of the words, because args belongs to the caller
// and may be gone when they run.
Result<void> AdNetworks::script(const std::vector<std::string>& args) {
    if (args.empty()) return bad(str("usage: ", k_usage));
    const std::string& net = args[0];
    if (net == "videonet") {
        if (args.size() < 2) return bad(str("usage: ", k_usage));
        const std::string& what = args[1];
        if (what != "ready" && what != "start" && what != "finish" && what != "error")
            return bad(str("videonet: unknown event \"", what, "\" (ready, start, finish or error)"));
        // An event nobody could hear is refused rather than silently lost. Listeners whose owner
        // has gone do not count, though they may still be in the list.
        bool any = false;
        for (auto& l : video_.listeners_) any = any || !l.owner.assigned() || l.owner;
        if (!any) return bad("videonet: no listener is registered");
        if (what == "error") {
            post(0, [this, message = rest(args, 2)] {
                note({"videonet", "error", message});
                notify_video([&](VideoAdsListener& l) {
                    if (l.did_error) l.did_error(message);
                });
            });
            return {};
        }
        if (args.size() < 3) return bad(str("videonet ", what, ": which placement?"));
        const std::string placement = args[2];
        if (what == "ready") {
            post(0, [this, placement] {
                note({"videonet", "ready", placement});
                // Set before the listeners run, so a listener that calls show() from its ready
                // callback passes the is_ready() test.
                video_.placement(placement).ready = true;
                notify_video([&](VideoAdsListener& l) {
                    if (l.ready) l.ready(placement);
                });
            });
        } else if (what == "start") {
            post(0, [this, placement] {
                note({"videonet", "start", placement});
                // Sets the showing placement directly, without going through VideoAds::show(), so
                // the placement need not be ready and no end time is set.
                video_.showing_ = placement;
                notify_video([&](VideoAdsListener& l) {
                    if (l.did_start) l.did_start(placement);
                });
            });
        } else {
            static const std::pair<const char*, VideoShowResult> results[] = {
                {"failed", VideoShowResult::failed},
                {"skipped", VideoShowResult::skipped},
                {"finished", VideoShowResult::finished}};
            // Exactly four words are required, so a trailing word is an error and args[3] below
            // exists.
            if (args.size() != 4) return bad("videonet finish: expected PLACEMENT failed|skipped|finished");
            for (auto& [name, result] : results)
                if (args[3] == name) {
                    // Goes through end_video(), the path simulated endings take too, so readiness
                    // and the showing placement are cleaned up the same way.
                    post(0, [this, placement, r = result] { end_video(placement, r); });
                    return {};
                }
            return bad(
                str("videonet finish: unknown result \"", args[3], "\" (failed, skipped or finished)"));
        }
        return {};
    }

    AdNetwork network;
    if (net == "google")
        network = AdNetwork::google;
    else if (net == "facebook")
        network = AdNetwork::facebook;
    else
        return bad(str("unknown network \"", net, "\" (google, facebook or videonet)"));
    if (args.size() < 3) return bad(str("usage: ", k_usage));

    // Handled before the ad kinds because orientation concerns the screen and needs no ad object;
    // further down it would be refused as an unknown kind.
    if (network == AdNetwork::facebook && args[1] == "orientation") {
        ScreenOrientation o;
        if (args[2] == "portrait")
            o = ScreenOrientation::portrait;
        else if (args[2] == "landscape")
            o = ScreenOrientation::landscape;
        else
            return bad(str("facebook orientation: expected portrait or landscape, not \"", args[2], "\""));
        post(0, [this, o, word = args[2]] {
            note({"facebook", "orientation", word});
            turn_screen(engine_.service<Screen>(), o);
        });
        return {};
    }

    AdKind kind;
    if (args[1] == "banner")
        kind = AdKind::banner;
    else if (args[1] == "interstitial")
        kind = AdKind::interstitial;
    else if (args[1] == "rewarded" && network == AdNetwork::google)
        kind = AdKind::rewarded;
    else
        return bad(str(net, ": unknown ad kind \"", args[1], "\""));

    // Only names listed for this network and kind match, so "earned" works for a Google rewarded
    // ad but not for a banner.
    for (const SignalName& s : signals_of(network, kind)) {
        if (args[2] != s.name) continue;
        // Extra words after an event without a message are refused, not dropped, so a mistyped
        // command is noticed.
        if (!s.message && args.size() > 3)
            return bad(str(net, " ", kind_name(kind), " ", s.name, ": takes no message"));
        std::string message = s.message ? rest(args, 3) : std::string();
        // The object is looked up when the command is given, so a missing one is reported to the
        // caller straight away.
        auto unit = current(network, kind);
        if (!unit) return bad(str(net, ": there is no ", kind_name(kind)));
        post_to(*unit, 0, [signal = s.signal, message](AdUnit& u) { raise(u, signal, message); });
        return {};
    }
    // Reached only when no name matched. The list comes from the same table as the matching, so
    // the error names exactly the accepted events.
    std::string names;
    for (const SignalName& s : signals_of(network, kind)) names += str(names.empty() ? "" : ", ", s.name);
    return bad(str(net, " ", kind_name(kind), ": unknown event \"", args[2], "\" (", names, ")"));
}

// `state` is recognised only as the sole word; `ads state x` goes to script() and fails there as
// an unknown network.
RF_CONSOLE_COMMAND("ads", k_usage, [](Engine& engine, const std::vector<std::string>& args) {
    AdNetworks& ads = engine.service<AdNetworks>();
    if (args.size() == 1 && args[0] == "state") return ConsoleReply::with(ads.state());
    Result<void> done = ads.script(args);
    return done ? ConsoleReply::done() : ConsoleReply::fail(done.error());
})

}  // namespace rf
