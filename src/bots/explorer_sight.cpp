#include "bots/explorer_sight.h"

#include <algorithm>

#include "ads/video_net_ads.h"
#include "aircraft/ray_cast.h"
#include "bots/run_shortcuts.h"
#include "frontend/menumanager.h"
#include "mission/game_manager.h"
#include "objective/game_controller_script.h"
#include "objective/objective_stick.h"
#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/widgets.h"

namespace rf {
namespace {
constexpr double k_frame = 1.0 / 60;
constexpr int k_settle_frames = 15;        // after a press, a key or an event: loads finish within this
constexpr double k_press_seconds = 2;      // what a press sets off within this long belongs to it
constexpr double k_wait_seconds = 10;      // the longest wait that counts as one action
constexpr double k_wait_frame = 1.0 / 20;  // waits run coarser frames: they are about timers
constexpr int k_wait_check_frames = 4;     // how often a wait looks for a change (0.2 s)
constexpr float k_below_world = 50;        // this far under the sea's surface the aircraft is lost

bool shown(const Ref<SceneObject>& o) {
    return o && o->active_in_hierarchy();
}

std::string path_of(const SceneObject& o) {
    return o.parent() ? path_of(*o.parent()) + "/" + o.name() : o.name();
}

// Child indices from the scene roots down to the object.
std::vector<int> indices_of(Engine& engine, const SceneObject& o) {
    std::vector<int> out;
    const SceneObject* at = &o;
    for (; at->parent(); at = at->parent()) {
        const auto& siblings = at->parent()->children();
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == at) out.push_back(int(i));
    }
    const auto& roots = engine.roots();
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i].get() == at) out.push_back(int(i));
    std::reverse(out.begin(), out.end());
    return out;
}

SceneObject* object_at(Engine& engine, const std::vector<int>& at) {
    if (at.empty() || size_t(at[0]) >= engine.roots().size()) return nullptr;
    SceneObject* o = engine.roots()[size_t(at[0])].get();
    for (size_t i = 1; i < at.size() && o; ++i)
        o = size_t(at[i]) < o->children().size() ? o->children()[size_t(at[i])].get() : nullptr;
    return o;
}

// A button a player can press: shown, interactable, and the press at its centre reaches it
// (nothing else lies on top).
bool pressable(Ui& ui, SceneObject& o, const Button& b) {
    if (!b.interactable || !b.active_and_enabled()) return false;
    const UiRect* rect = o.get_component<UiRect>();
    if (!rect) return false;
    SceneObject* over = ui.hit(rect->rect().center());
    for (; over; over = over->parent())
        if (over->get_component<Button>()) return over == &o;
    return false;
}

bool on_scrolling_list(const SceneObject& o) {
    for (const SceneObject* at = o.parent(); at; at = at->parent())
        if (at->get_component<ScrollView>()) return true;
    return false;
}

std::vector<SceneObject*> pressable_buttons(Engine& engine) {
    std::vector<SceneObject*> out;
    Ui& ui = engine.service<Ui>();
    engine.for_each_object([&](SceneObject& o) {
        if (!o.active_in_hierarchy()) return true;
        if (const Button* b = o.get_component<Button>(); b && pressable(ui, o, *b)) out.push_back(&o);
        return true;
    });
    return out;
}

// The buttons under a dialog that lie under something else.
std::vector<std::string> covered_buttons(Engine& engine, const SceneObject& dialog) {
    std::vector<std::string> out;
    Ui& ui = engine.service<Ui>();
    std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
        if (!o.active_in_hierarchy()) return;
        if (const Button* b = o.get_component<Button>(); b && b->interactable && !pressable(ui, o, *b))
            out.push_back(o.name());
        for (auto& child : o.children()) visit(*child);
    };
    visit(const_cast<SceneObject&>(dialog));
    return out;
}

const char* state_name(GameControllerScript::GameState s) {
    static const char* const names[] = {"objective", "control-selection", "wait-for-start", "play",
                                        "pause",     "level-clear",       "game-over",      "loading"};
    return int(s) >= 0 && int(s) < 8 ? names[int(s)] : "?";
}

struct Seen {
    std::vector<std::string> parts;
    void add(const std::string& what) { parts.push_back(what); }
    void flag(const char* name, bool on) {
        if (on) parts.push_back(name);
    }
};

void see_mission(Engine& engine, Game_Manager& gm, Seen& seen, ExploreSight& sight) {
    // Once the loading screen is up the run is over: nothing else of it counts.
    if (shown(gm.loadingbar)) {
        seen.add("loading");
        return;
    }
    const std::pair<const char*, const Ref<SceneObject>*> panels[] = {
        {"intro", &gm.StartCutScene},
        {"hud", &gm.gamePlay},
        {"joystick", &gm.singleJoystick},
        {"pause-dialog", &gm.pauseDialogue},
        {"complete-dialog", &gm.completeDialogue},
        {"failed-dialog", &gm.failedDialogue},
        {"offer", &gm.rewardedAdPanel},
        {"rate-prompt", &gm.rate_panel},
        {"complete-blocker", &gm.levelCompleteDisableImg},
        {"pilot", &gm.pilotAnim},
        {"crash", &gm.planecrash}};
    for (auto& [name, ref] : panels) seen.flag(name, shown(*ref));
    const bool decided = Game_Manager::isComplete || Game_Manager::isFailed || gm.islevelfail;
    seen.flag("started", Game_Manager::islevelstart);
    seen.flag("paused", Game_Manager::isPause);
    seen.flag("complete", Game_Manager::isComplete);
    seen.flag("failed", Game_Manager::isFailed);
    seen.flag("run-failed", gm.islevelfail);
    seen.flag("clock-running-out",
              Game_Manager::islevelstart && !Game_Manager::isFailed && gm.timercontrol <= 2);
    const bool frozen_time = engine.clock().time_scale() == 0;
    seen.flag("frozen-time", frozen_time);
    SceneObject* plane = gm.aircraft_obj ? gm.aircraft_obj.get() : nullptr;
    const RigidBody* body = plane ? plane->get_component<RigidBody>() : nullptr;
    const bool falling = body && body->use_gravity && !body->freeze_all;
    const bool stopped = body && body->freeze_all;
    const bool fuel_left = !gm.fuelSlider || gm.fuelSlider->value() > 0;
    const auto sea = sea_surface(engine);
    // Where the aircraft is and what is left in its tank matter only while the run is open.
    seen.flag("aircraft-falling", falling);
    seen.flag("aircraft-stopped", stopped);
    if (!decided) {
        seen.flag("tank-empty", !fuel_left);
        seen.flag("tank-nearly-empty", fuel_left && gm.fuelSlider && gm.fuelSlider->value() < 1);
        seen.flag("aircraft-near-ground", rayCast::isLandDistance);
        if (plane && sea) {
            const Vec3 at = plane->transform().position();
            seen.flag("aircraft-past-the-sea's-edge", std::abs(at.x - sea->centre.x) > sea->half ||
                                                          std::abs(at.z - sea->centre.z) > sea->half);
        }
    }

    sight.playing = Game_Manager::islevelstart && !Game_Manager::isPause && !Game_Manager::isComplete &&
                    !Game_Manager::isFailed && !gm.islevelfail && !frozen_time && shown(gm.gamePlay) &&
                    !falling && !stopped && fuel_left;

    // What a sound game never shows.
    if (Game_Manager::isComplete && (Game_Manager::isFailed || gm.islevelfail))
        sight.faults.push_back("a completed run is marked failed");
    if (Game_Manager::isComplete && shown(gm.rewardedAdPanel))
        sight.faults.push_back("a completed run is offered a video for more time");
    if (shown(gm.failedDialogue) && !decided)
        sight.faults.push_back("the failure dialog shows over a run that is neither failed nor complete");
    const bool blocked = shown(gm.levelCompleteDisableImg) || shown(gm.rate_panel) ||
                         engine.service<AdNetworks>().full_screen_ad().has_value();
    for (const Ref<SceneObject>* dialog : {&gm.completeDialogue, &gm.failedDialogue})
        if (shown(*dialog) && !blocked)
            for (const std::string& name : covered_buttons(engine, **dialog))
                sight.faults.push_back("\"" + name + "\" of \"" + (*dialog)->name() +
                                       "\" lies under another layer");
    if (plane && sea && !decided && plane->transform().position().y < sea->centre.y - k_below_world)
        sight.faults.push_back("the aircraft has fallen through the world and the run goes on");
}

void see_objective(Engine& engine, GameControllerScript& script, Seen& seen, ExploreSight& sight) {
    seen.add(std::string("state ") + state_name(script.currentState));
    seen.flag("clock-running-out",
              script.currentState == GameControllerScript::isGamePlay && script.presentLevelTimer <= 2);
    for (auto& [name, ref] :
         {std::pair{"intro", &script.objectivePanel}, std::pair{"pause-dialog", &script.pauseDialogue},
          std::pair{"clear-dialog", &script.levelClearDialogue},
          std::pair{"over-dialog", &script.gameOverDialogue},
          std::pair{"cleared-banner", &script.winningText}, std::pair{"loading", &script.loadingBG}})
        seen.flag(name, shown(*ref));
    seen.flag("engine-off", !ObjectiveStick::engineOn);
    const bool frozen_time = engine.clock().time_scale() == 0;
    seen.flag("frozen-time", frozen_time);
    // The vehicle goes on only with its engine running, or with the switch at hand.
    bool engine_switch = false;
    for (SceneObject* b : pressable_buttons(engine))
        engine_switch = engine_switch || b->name() == "Engine ON/OFF";
    sight.playing = script.currentState == GameControllerScript::isGamePlay && !frozen_time &&
                    (ObjectiveStick::engineOn || engine_switch);
}

void see_menu(menumanager& menu, Seen& seen) {
    for (auto& [name, ref] :
         {std::pair{"main-page", &menu.mainmenu}, std::pair{"hangar", &menu.planeSelection},
          std::pair{"level-selection", &menu.levelSelection}, std::pair{"settings", &menu.SettingsPanel},
          std::pair{"quit-dialog", &menu.QuitOptions}, std::pair{"welcome", &menu.claimPanel},
          std::pair{"message", &menu.displayMessageText}, std::pair{"loading", &menu.Loading}})
        seen.flag(name, shown(*ref));
}

std::string video_placement(Engine& engine, bool rewarded) {
    const auto& config = engine.service<AdNetworks>().config().video;
    return rewarded ? config.rewarded_placement : config.video_placement;
}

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

Json ExploreSight::to_json() const {
    Json acts = Json::array();
    for (const ExploreAction& a : actions) acts.push_back(a.to_json());
    return {{"key", key},   {"home", home},     {"playing", playing},
            {"quit", quit}, {"faults", faults}, {"actions", acts}};
}

ExploreSight ExploreSight::from_json(const Json& j) {
    ExploreSight s;
    s.key = j.at("key").get<std::string>();
    s.home = j.at("home").get<bool>();
    s.playing = j.at("playing").get<bool>();
    s.quit = j.at("quit").get<bool>();
    s.faults = j.at("faults").get<std::vector<std::string>>();
    for (const Json& a : j.at("actions")) s.actions.push_back(ExploreAction::from_json(a));
    return s;
}

bool main_menu_shown(Engine&) {
    menumanager* menu = menumanager::Instance.get();
    return menu && menu->object().active_in_hierarchy() && shown(menu->mainmenu);
}

namespace {
ExploreSight see(Engine& engine, const HomeTest& home, bool with_actions) {
    ExploreSight sight;
    Seen seen;
    if (engine.quit_requested()) {
        sight.quit = true;
        sight.key = "the app has quit";
        return sight;
    }
    seen.add("scene " + std::to_string(engine.service<Scenes>().current_build_index()));
    if (auto ad = engine.service<AdNetworks>().full_screen_ad())
        seen.add("ad on screen: " + ad->network_name);
    if (Game_Manager* gm = Game_Manager::Instance(); gm && gm->object().active_in_hierarchy())
        see_mission(engine, *gm, seen, sight);
    else if (auto* script = engine.find_component<GameControllerScript>())
        see_objective(engine, *script, seen, sight);
    else if (menumanager* menu = menumanager::Instance.get(); menu && menu->object().active_in_hierarchy())
        see_menu(*menu, seen);
    if (Game_Manager* gm = Game_Manager::Instance(); gm && gm->object().active_in_hierarchy()) {
        // Only a mission acts on them (the failure interstitial, the time-up offer).
        seen.flag("video ready", VideoNetAds::isloadedVideoAd);
        seen.flag("rewarded video ready", VideoNetAds::isloadedRewardedVideoAd);
    }
    // Buttons on a scrolling list come and go with its position and the saved progress; they are
    // offered as actions but do not make a state of their own.
    for (SceneObject* b : pressable_buttons(engine))
        if (!on_scrolling_list(*b)) seen.add("button " + path_of(*b));
    sight.home = home(engine);
    for (const std::string& p : seen.parts) sight.key += (sight.key.empty() ? "" : "; ") + p;
    if (with_actions) add_actions(engine, sight);
    return sight;
}
}  // namespace

ExploreSight observe(Engine& engine, const HomeTest& home) {
    return see(engine, home, true);
}

std::string state_key(Engine& engine, const HomeTest& home) {
    return see(engine, home, false).key;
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
        case ExploreAction::ad:
            engine.service<AdNetworks>().script(action.words);
            settle(engine);
            break;
        case ExploreAction::shortcut:
            for (RunShortcut s : k_run_shortcuts)
                if (!action.words.empty() && action.words[0] == shortcut_name(s)) apply_shortcut(engine, s);
            settle(engine);
            break;
        case ExploreAction::wait:
            run_until_change(engine, home, k_wait_seconds);
            break;
    }
}

}  // namespace rf
