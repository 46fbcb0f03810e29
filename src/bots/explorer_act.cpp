// What a player can do in a state, and doing it.
#include <string>

#include "ads/video_net_ads.h"
#include "bots/explorer_buttons.h"
#include "bots/explorer_sight.h"
#include "bots/run_shortcuts.h"
#include "mission/game_manager.h"
#include "platform/ads/ad_networks.h"
#include "platform/core/codec.h"
#include "platform/core/engine.h"
#include "platform/services/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui.h"

namespace rf {
namespace {
constexpr double k_frame = 1.0 / 60;
constexpr int k_settle_frames = 15;        // after a press, a key or an event: loads finish within this
constexpr double k_press_seconds = 2;      // what a press sets off within this long belongs to it
constexpr double k_wait_seconds = 10;      // the longest wait that counts as one action
constexpr double k_wait_frame = 1.0 / 20;  // waits run coarser frames: they are about timers
constexpr int k_wait_check_frames = 4;     // how often a wait looks for a change (0.2 s)

std::string video_placement(Engine& engine, bool rewarded) {
    const auto& config = engine.service<AdNetworks>().config().video;
    return rewarded ? config.rewarded_placement : config.video_placement;
}

}  // namespace

void add_actions(Engine& engine, ExploreSight& sight) {
    for (SceneObject* b : pressable_buttons(engine)) {
        ExploreAction a;
        a.kind = ExploreAction::press;
        a.at = indices_of(engine, *b);
        a.words = {path_of(*b)};
        sight.actions.push_back(a);
    }
    sight.actions.push_back({ExploreAction::back});
    // The video network's events, as its library would send them: an end result only for the video
    // on screen; ready (while not ready) and an error (while one is ready) come while the mission
    // flies, which is when they decide what follows.
    AdNetworks& ads = engine.service<AdNetworks>();
    Game_Manager* gm = Game_Manager::Instance();
    // Only a mission acts on the video network's events; elsewhere they only set its flags.
    if (VideoNetAds::Instance && gm && gm->object().active_in_hierarchy()) {
        const Json showing = ads.state()["videonet"]["showing"];
        bool any_ready = false;
        for (bool rewarded : {false, true}) {
            const std::string placement = video_placement(engine, rewarded);
            const bool ready = ads.video().is_ready(placement);
            any_ready = any_ready || ready;
            if (!ready && sight.playing)
                sight.actions.push_back({ExploreAction::ad, 0, 0, {}, {"videonet", "ready", placement}});
            if (showing.is_string() && showing.get<std::string>() == placement)
                for (const char* result : {"finished", "skipped", "failed"})
                    sight.actions.push_back(
                        {ExploreAction::ad, 0, 0, {}, {"videonet", "finish", placement, result}});
        }
        if (any_ready && sight.playing)
            sight.actions.push_back({ExploreAction::ad, 0, 0, {}, {"videonet", "error", "explorer"}});
    }
    for (RunShortcut s : k_run_shortcuts)
        if (shortcut_applies(engine, s))
            sight.actions.push_back({ExploreAction::shortcut, 0, 0, {}, {shortcut_name(s)}});
    sight.actions.push_back({ExploreAction::wait});
}

namespace {
// Runs the game until what it shows changes, at most `seconds`.
void run_until_change(Engine& engine, const HomeTest& home, double seconds) {
    const std::string before = state_key(engine, home);
    const int frames = int(seconds / k_wait_frame + 0.5);
    for (int f = 1; f <= frames && !engine.quit_requested(); ++f) {
        engine.step_frame(k_wait_frame);
        if (f % k_wait_check_frames == 0 && state_key(engine, home) != before) break;
    }
}

void settle(Engine& engine) {
    for (int i = 0; i < k_settle_frames && !engine.quit_requested(); ++i) engine.step_frame(k_frame);
}
}  // namespace

std::string ExploreAction::label() const {
    switch (kind) {
        case boot:
            return "boot " + std::to_string(scene) +
                   (mission > 0   ? " (mission " + std::to_string(mission) + ")"
                    : mission < 0 ? " (the tutorial, as its menu button starts it)"
                                  : "");
        case press:
            return "click " + (words.empty() ? std::string("?") : words[0]);
        case back:
            return "key escape";
        case ad: {
            std::string out = "ads";
            for (const std::string& w : words) out += " " + w;
            return out;
        }
        case shortcut:
            return "run " + (words.empty() ? std::string("?") : words[0]);
        case wait:
            return "wait (up to 10 s)";
    }
    return "?";
}

Json ExploreAction::to_json() const {
    return {{"kind", int(kind)}, {"scene", scene}, {"mission", mission}, {"at", at}, {"words", words}};
}

ExploreAction ExploreAction::from_json(const Json& j) {
    ExploreAction a;
    a.kind = Kind(j.at("kind").get<int>());
    a.scene = j.at("scene").get<int>();
    a.mission = j.at("mission").get<int>();
    a.at = j.at("at").get<std::vector<int>>();
    a.words = j.at("words").get<std::vector<std::string>>();
    return a;
}

void perform(Engine& engine, const ExploreAction& action, const HomeTest& home) {
    switch (action.kind) {
        case ExploreAction::boot:
            break;  // the explorer starts scenes itself
        case ExploreAction::press: {
            const std::string before = state_key(engine, home);
            if (SceneObject* o = object_at(engine, action.at))
                if (auto* rect = o->get_component<UiRect>())
                    engine.service<Ui>().click_at(rect->rect().center());
            settle(engine);
            if (state_key(engine, home) == before) run_until_change(engine, home, k_press_seconds);
            break;
        }
        case ExploreAction::back: {
            Input& input = engine.service<Input>();
            input.key("escape", true);
            engine.step_frame(k_frame);
            input.key("escape", false);
            settle(engine);
            break;
        }
        // An event or shortcut the game cannot take now changes nothing, which the walk sees by itself.
        case ExploreAction::ad:
            (void)engine.service<AdNetworks>().script(action.words);
            settle(engine);
            break;
        case ExploreAction::shortcut:
            for (RunShortcut s : k_run_shortcuts)
                if (!action.words.empty() && action.words[0] == shortcut_name(s))
                    (void)apply_shortcut(engine, s);
            settle(engine);
            break;
        case ExploreAction::wait:
            run_until_change(engine, home, k_wait_seconds);
            break;
    }
}

}  // namespace rf
