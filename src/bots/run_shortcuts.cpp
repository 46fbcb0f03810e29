/*
 * Pushes the running mission or objective level to the brink of an ending by changing one or two
 * of its inputs, then leaves later frames to play out the result. shortcut_applies says whether a
 * shortcut makes sense now, and apply_shortcut carries it out; both look for an active mission
 * first and for an objective controller second. apply_shortcut does not ask shortcut_applies
 * itself, so callers that care must do so first, as the console command does.
 */
#include "bots/run_shortcuts.h"

#include "aircraft/ray_cast.h"
#include "mission/game_manager.h"
#include "objective/game_controller_script.h"
#include "objective/objective_goal.h"
#include "objective/objective_hazard.h"
#include "platform/console/console_commands.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/ui/canvas.h"

namespace rf {
namespace {
constexpr float k_clock_left = 1;  // seconds on the clock after the clock shortcut

// A manager whose object is inactive counts as no mission, which lets the lookup go on to an
// objective level.
Game_Manager* mission_manager() {
    Game_Manager* gm = Game_Manager::Instance();
    return gm && gm->object().active_in_hierarchy() ? gm : nullptr;
}

GameControllerScript* objective_controller(Engine& engine) {
    return engine.find_component<GameControllerScript>();
}

SceneObject* aircraft(Game_Manager& gm) {
    return gm.aircraft_obj ? gm.aircraft_obj.get() : nullptr;
}

// Checks only that the objects it needs exist, not whether the run is open; that is the part of
// shortcut_applies. Where something is lacking, it returns the error before changing anything.
Result<void> mission_shortcut(Engine& engine, Game_Manager& gm, RunShortcut s) {
    SceneObject* plane = aircraft(gm);
    switch (s) {
        case RunShortcut::clock:
            gm.timercontrol = k_clock_left;
            return {};
        case RunShortcut::crash: {
            // Put the aircraft where the ground (or the sea) below it is: the contact does the rest.
            if (!plane) return bad("the mission has no aircraft");
            Vec3 at = plane->transform().position();
            auto hit = engine.service<Physics>().raycast(at, Vec3(0, -1, 0));
            if (!hit) return bad("nothing lies below the aircraft");
            // Sits 0.3 below the point hit, so that the aircraft overlaps the surface instead of
            // hovering at it: ground at y = 12 puts it at 11.7.
            plane->transform().set_position(hit->point - Vec3(0, 0.3f, 0));
            return {};
        }
        case RunShortcut::empty_tank:
            // One fuel tick away from empty, with the throttle given once, so the tick ends it.
            if (!gm.fuelSlider) return bad("the mission has no fuel gauge");
            // Below the 0.1 that shortcut_applies asks for, so the shortcut is not offered a
            // second time on the same tank.
            gm.fuelSlider->set_value(0.05f);
            gm.isConsumeFuel = true;
            return {};
        case RunShortcut::complete:
            // What the level layout's completion call does (the landing ending, for one).
            Game_Manager::isComplete = true;
            return {};
        case RunShortcut::sea_edge: {
            const auto sea = sea_surface(engine);
            if (!plane) return bad("the mission has no aircraft");
            if (!sea) return bad("the scene has no sea (an object tagged \"Water\" with a box)");
            Vec3 at = plane->transform().position();
            // Lands 40 units beyond the edge on the x axis and at least 20 high, keeping z. With
            // the centre at x = 0, half = 500 and the aircraft at height 12, it goes to x = 540, y
            // = 20.
            plane->transform().set_position(
                Vec3(sea->centre.x + sea->half + 40, std::max(at.y, 20.0f), at.z));
            plane->transform().set_euler(Vec3(0, 90, 0));  // heading out, away from the sea
            rayCast::isWater = true;                       // the last probe before the edge saw water
            return {};
        }
    }
    return {};
}

// Objective levels know only three of the shortcuts. Crash and complete work by moving the vehicle
// onto the first hazard or goal found.
Result<void> objective_shortcut(Engine& engine, GameControllerScript& script, RunShortcut s) {
    SceneObject* player = script.playerRef ? script.playerRef.get() : nullptr;
    switch (s) {
        case RunShortcut::clock:
            script.presentLevelTimer = k_clock_left;
            return {};
        case RunShortcut::crash: {
            auto* hazard = engine.find_component<ObjectiveHazard>();
            if (!player) return bad("the level has no vehicle");
            if (!hazard) return bad("the level has no hazard");
            // Only the position changes here; the hazard's own reaction to the vehicle has to do
            // the rest.
            player->transform().set_position(hazard->object().transform().position());
            return {};
        }
        case RunShortcut::complete: {
            auto* goal = engine.find_component<ObjectiveGoal>();
            if (!player) return bad("the level has no vehicle");
            if (!goal) return bad("the level has no goal");
            // Gates are switched off before the vehicle is moved, so none is still active when it
            // arrives at the goal. Empty entries in the list are skipped.
            for (const Ref<SceneObject>& gate : goal->gates)
                if (gate) gate->set_active(false);  // as passing it does
            player->transform().set_position(goal->object().transform().position());
            return {};
        }
        // Takes empty-tank and sea-edge. shortcut_applies already refuses them, but perform calls
        // apply_shortcut without asking.
        default:
            return bad(str(shortcut_name(s), ": objective levels have no such state"));
    }
}

// Accepts exactly one word. A known word can still fail in two ways: the run is not open to it
// now, or the scene lacks an object it needs, and each has its own message.
ConsoleReply run_command(Engine& engine, const std::vector<std::string>& args) {
    if (args.size() == 1)
        for (RunShortcut s : k_run_shortcuts)
            if (args[0] == shortcut_name(s)) {
                if (!shortcut_applies(engine, s))
                    return ConsoleReply::fail("run " + args[0] +
                                              ": no running mission or objective level is open to it now");
                Result<void> done = apply_shortcut(engine, s);
                return done ? ConsoleReply::done()
                            : ConsoleReply::fail("run " + args[0] + ": " + done.error().text());
            }
    return ConsoleReply::fail("run: expected clock, crash, empty-tank, complete or sea-edge");
}
}  // namespace

// These words are more than display text: the console matches its argument against them, and
// explorer actions carry them for perform to compare. An action holding an outdated word would
// match nothing and only let the game settle.
const char* shortcut_name(RunShortcut s) {
    switch (s) {
        case RunShortcut::clock:
            return "clock";
        case RunShortcut::crash:
            return "crash";
        case RunShortcut::empty_tank:
            return "empty-tank";
        case RunShortcut::complete:
            return "complete";
        case RunShortcut::sea_edge:
            return "sea-edge";
    }
    return "?";
}

// With an active mission the answer comes from the mission alone, since each case there returns;
// the objective level is asked only when there is none.
bool shortcut_applies(Engine& engine, RunShortcut s) {
    // A player reaches these states only while the game runs.
    if (engine.clock().time_scale() == 0) return false;
    if (Game_Manager* gm = mission_manager()) {
        const bool decided = Game_Manager::isComplete || Game_Manager::isFailed || gm->islevelfail;
        switch (s) {
            case RunShortcut::clock:  // also after the run is decided: the clock runs on
                // Needs more than 2 s left. The shortcut sets the clock to 1, so it is not offered
                // again straight after use.
                return Game_Manager::islevelstart && !gm->one && gm->timercontrol > 2 * k_clock_left;
            case RunShortcut::crash:  // also after an unwatched video: the aircraft still flies
                // Unlike the cases below, this asks neither for a started level nor for
                // islevelfail to be clear.
                return !Game_Manager::isFailed && !Game_Manager::isComplete && aircraft(*gm);
            case RunShortcut::sea_edge:
            case RunShortcut::complete:
                return Game_Manager::islevelstart && !decided && aircraft(*gm);
            case RunShortcut::empty_tank:
                return Game_Manager::islevelstart && !decided && gm->fuelSlider &&
                       gm->fuelSlider->value() > 0.1f;
        }
    }
    if (GameControllerScript* script = objective_controller(engine)) {
        const bool playing = script->currentState == GameControllerScript::isGamePlay;
        switch (s) {
            case RunShortcut::clock:
                // The same 2 s limit as in a mission, so using the shortcut withdraws it here as
                // well.
                return playing && script->presentLevelTimer > 2 * k_clock_left;
            case RunShortcut::crash:
            case RunShortcut::complete:
                return playing;
            default:
                return false;
        }
    }
    return false;
}

// Takes the first "Water" object that has a box collider and skips those without one. Half is
// taken from the longer horizontal side: a 10 by 6 box at scale 100 gives 500. Callers must handle
// the empty result for scenes without a sea.
std::optional<SeaSurface> sea_surface(Engine& engine) {
    for (SceneObject* o : engine.find_all_with_tag("Water"))
        if (const auto* box = o->get_component<BoxCollider>()) {
            const Vec3 scale = o->transform().local_scale();
            return SeaSurface{o->transform().transform_point(box->center),
                              0.5f * std::max(box->size.x * scale.x, box->size.z * scale.z)};
        }
    return std::nullopt;
}

// Keeps the same order as shortcut_applies, so a shortcut is carried out on the run it was judged
// against.
Result<void> apply_shortcut(Engine& engine, RunShortcut s) {
    if (Game_Manager* gm = mission_manager()) return mission_shortcut(engine, *gm, s);
    if (GameControllerScript* script = objective_controller(engine))
        return objective_shortcut(engine, *script, s);
    return bad("no mission is running");
}

// The words are written out here and again in run_command's last message, so a new shortcut has to
// be added in both as well as in k_run_shortcuts.
RF_CONSOLE_COMMAND("run", "run clock|crash|empty-tank|complete|sea-edge: put the current run into that state",
                   run_command)

}  // namespace rf
