/*
 * Turns the running game into an ExploreSight: a text key that names the state, a few verdicts
 * (home, playing, quit, faults) and the actions open to a player. One routine builds it all: it
 * picks the mission, objective or menu reader by what is active, and each reader adds words to a
 * shared list that is joined into the key. Two moments with equal keys count as the same state, so
 * changing values such as clocks and fuel enter only as yes-or-no flags. Actions are added last
 * because they depend on the playing verdict.
 */
#include "bots/explorer_sight.h"

#include <algorithm>
#include <cmath>

#include "ads/video_net_ads.h"
#include "aircraft/ray_cast.h"
#include "bots/explorer_buttons.h"
#include "bots/run_shortcuts.h"
#include "frontend/menumanager.h"
#include "mission/game_manager.h"
#include "objective/game_controller_script.h"
#include "objective/objective_stick.h"
#include "platform/ads/ad_networks.h"
#include "platform/core/codec.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/ui/canvas.h"

namespace rf {
namespace {
constexpr float k_below_world = 50;  // this far under the sea's surface the aircraft is lost

// An empty reference counts as not shown, so panels a scene does not have need no check by the
// callers.
bool shown(const Ref<SceneObject>& o) {
    return o && o->active_in_hierarchy();
}

// The names are looked up by the enum's number, so their order must follow GameState; a value
// outside 0 to 7 gives "?".
const char* state_name(GameControllerScript::GameState s) {
    static const char* const names[] = {"objective", "control-selection", "wait-for-start", "play",
                                        "pause",     "level-clear",       "game-over",      "loading"};
    return int(s) >= 0 && int(s) < 8 ? names[int(s)] : "?";
}

// Collects the words of the key. Their order matters: the same facts added in another order would
// make a different key.
struct Seen {
    std::vector<std::string> parts;
    void add(const std::string& what) { parts.push_back(what); }
    void flag(const char* name, bool on) {
        if (on) parts.push_back(name);
    }
};

// Adds the mission's panels and flags to the key, then decides `playing`, then looks for
// contradictions. While the loading bar shows it returns early, leaving `playing` false and the
// faults empty.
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
    // The outcome is settled once any of the three flags is set; the tank, position and fall
    // checks below are skipped from then on.
    const bool decided = Game_Manager::isComplete || Game_Manager::isFailed || gm.islevelfail;
    seen.flag("started", Game_Manager::islevelstart);
    seen.flag("paused", Game_Manager::isPause);
    seen.flag("complete", Game_Manager::isComplete);
    seen.flag("failed", Game_Manager::isFailed);
    seen.flag("run-failed", gm.islevelfail);
    // The clock enters the key as one threshold, not a number, so a run at 40 s and one at 39 s
    // share a key. The clock shortcut leaves 1 s, which raises this flag in a started run that has
    // not failed.
    seen.flag("clock-running-out",
              Game_Manager::islevelstart && !Game_Manager::isFailed && gm.timercontrol <= 2);
    const bool frozen_time = engine.clock().time_scale() == 0;
    seen.flag("frozen-time", frozen_time);
    SceneObject* plane = gm.aircraft_obj ? gm.aircraft_obj.get() : nullptr;
    const RigidBody* body = plane ? plane->get_component<RigidBody>() : nullptr;
    // Gravity switched on for a body that is not frozen is read as a fall; a fully frozen body is
    // read as stopped. The two can't both hold, and either one ends `playing`.
    const bool falling = body && body->use_gravity && !body->freeze_all;
    const bool stopped = body && body->freeze_all;
    // A mission without a fuel gauge counts as having fuel, so a missing slider never stops play.
    const bool fuel_left = !gm.fuelSlider || gm.fuelSlider->value() > 0;
    const auto sea = sea_surface(engine);
    // Where the aircraft is and what is left in its tank matter only while the run is open.
    seen.flag("aircraft-falling", falling);
    seen.flag("aircraft-stopped", stopped);
    if (!decided) {
        seen.flag("tank-empty", !fuel_left);
        // Excludes an empty tank, so at most one of the two tank flags is set: 0 gives
        // "tank-empty", 0.05 gives "tank-nearly-empty", 1 gives neither.
        seen.flag("tank-nearly-empty", fuel_left && gm.fuelSlider && gm.fuelSlider->value() < 1);
        seen.flag("aircraft-near-ground", rayCast::isLandDistance);
        if (plane && sea) {
            const Vec3 at = plane->transform().position();
            // The sea is treated as a square around its centre. With the centre at x = 0 and half
            // = 500, an aircraft at x = 540 is past the edge and one at x = 500 is not.
            seen.flag("aircraft-past-the-sea's-edge", std::abs(at.x - sea->centre.x) > sea->half ||
                                                          std::abs(at.z - sea->centre.z) > sea->half);
        }
    }

    // Every condition must hold, because add_actions offers the video network's ready and error
    // events only when this is true. One frozen clock, open pause or empty tank is enough to
    // withhold them.
    sight.playing = Game_Manager::islevelstart && !Game_Manager::isPause && !Game_Manager::isComplete &&
                    !Game_Manager::isFailed && !gm.islevelfail && !frozen_time && shown(gm.gamePlay) &&
                    !falling && !stopped && fuel_left;

    // What a sound game never shows.
    if (Game_Manager::isComplete && (Game_Manager::isFailed || gm.islevelfail))
        sight.faults.emplace_back("a completed run is marked failed");
    if (Game_Manager::isComplete && shown(gm.rewardedAdPanel))
        sight.faults.emplace_back("a completed run is offered a video for more time");
    if (shown(gm.failedDialogue) && !decided)
        sight.faults.emplace_back("the failure dialog shows over a run that is neither failed nor complete");
    // These layers may lie over a dialog in the ordinary course of play, so covered buttons are
    // not reported while one of them is up.
    const bool blocked = shown(gm.levelCompleteDisableImg) || shown(gm.rate_panel) ||
                         engine.service<AdNetworks>().full_screen_ad().has_value();
    for (const Ref<SceneObject>* dialog : {&gm.completeDialogue, &gm.failedDialogue})
        if (shown(*dialog) && !blocked)
            for (const std::string& name : covered_buttons(engine, **dialog))
                sight.faults.emplace_back("\"" + name + "\" of \"" + (*dialog)->name() +
                                          "\" lies under another layer");
    // With the sea's centre at y = 0 the fault starts below -50. Without a sea there is no level
    // to measure from, and a decided run is left out since it is no longer going on.
    if (plane && sea && !decided && plane->transform().position().y < sea->centre.y - k_below_world)
        sight.faults.emplace_back("the aircraft has fallen through the world and the run goes on");
}

// The objective level's counterpart of see_mission: it fills the key and decides `playing`, but
// reports no faults.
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
    // The switch is recognised by its object name, so renaming that object would make a level with
    // its engine off count as not playing. It must also be pressable: a switch under a dialog does
    // not help the player.
    for (SceneObject* b : pressable_buttons(engine))
        engine_switch = engine_switch || b->name() == "Engine ON/OFF";
    sight.playing = script.currentState == GameControllerScript::isGamePlay && !frozen_time &&
                    (ObjectiveStick::engineOn || engine_switch);
}

// Sets neither `playing` nor any fault; a menu is told apart only by its open pages and, later,
// its buttons.
void see_menu(menumanager& menu, Seen& seen) {
    for (auto& [name, ref] :
         {std::pair{"main-page", &menu.mainmenu}, std::pair{"hangar", &menu.planeSelection},
          std::pair{"level-selection", &menu.levelSelection}, std::pair{"settings", &menu.SettingsPanel},
          std::pair{"quit-dialog", &menu.QuitOptions}, std::pair{"welcome", &menu.claimPanel},
          std::pair{"message", &menu.displayMessageText}, std::pair{"loading", &menu.Loading}})
        seen.flag(name, shown(*ref));
}
}  // namespace

// Writes the same six keys that from_json reads back; a new field has to go into both or it is
// lost on the way.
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

// The engine parameter is there to fit HomeTest; the answer comes from the menu's global instance.
// An open menu on another page, such as the hangar, is not home.
bool main_menu_shown(Engine&) {
    menumanager* menu = menumanager::Instance.get();
    return menu && menu->object().active_in_hierarchy() && shown(menu->mainmenu);
}

namespace {
// Builds the whole sight for observe and only the key for state_key. The key is finished before
// actions are considered, so both callers get the same key for the same moment.
ExploreSight see(Engine& engine, const HomeTest& home, bool with_actions) {
    ExploreSight sight;
    Seen seen;
    // After a quit there is nothing left to read: the key is a fixed text, and no actions are
    // offered.
    if (engine.quit_requested()) {
        sight.quit = true;
        sight.key = "the app has quit";
        return sight;
    }
    seen.add("scene " + std::to_string(engine.service<Scenes>().current_build_index()));
    if (auto ad = engine.service<AdNetworks>().full_screen_ad())
        seen.add("ad on screen: " + ad->network_name);
    // The first match wins: an active mission manager hides an objective controller, which in turn
    // hides the menu.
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
    // Joins the parts with "; ", for example "scene 1; main-page; button Canvas/Play".
    for (const std::string& p : seen.parts) sight.key += (sight.key.empty() ? "" : "; ") + p;
    // Must come after the readers above, since add_actions reads `sight.playing`.
    if (with_actions) add_actions(engine, sight);
    return sight;
}
}  // namespace

ExploreSight observe(Engine& engine, const HomeTest& home) {
    return see(engine, home, true);
}

// Cheap enough to skip the action list, as perform calls it before a press and again during waits
// to notice a change.
std::string state_key(Engine& engine, const HomeTest& home) {
    return see(engine, home, false).key;
}

}  // namespace rf
