/*
 * Runs one custom mission from its file to its result. on_create takes the path left in the
 * static, switches free flight off, builds the layout and places the aircraft, or shows why it
 * can't. on_frame then advances clock and fuel, refreshes the readouts and tests for an ending;
 * finish stores the outcome, which stops further updates. Rings, crashes, throttle and refills
 * arrive through statics of Game_Manager and HeliController that are polled each frame. retry and
 * menu both end in leave, which restores the time scale before loading.
 */
#include "mission/custom_mission_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "aircraft/heli_controller.h"
#include "mission/custom_records.h"
#include "mission/free_flight.h"
#include "mission/game_manager.h"
#include "mission/mission_layout.h"
#include "platform/core/codec.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scenes.h"
#include "platform/services/input.h"

namespace rf {

std::string seconds_text(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", seconds);
    return buf;
}

std::string cannot_fly_reason(const Mission& mission) {
    // Its landing belongs to the gameplay scene's mission manager.
    return mission.carrier ? "a carrier landing flies only in the shipped missions" : "";
}

void CustomMissionRun::on_create() {
    if (file.empty()) return set_enabled(false);  // free flight
    // Taken, so that any way out of the scene leaves free flight as it was; RETRY puts it back.
    flying_ = std::move(file);
    // A moved-from string has no guaranteed content, so it is emptied explicitly; an empty path is
    // what selects free flight on the next load.
    file.clear();
    manager->set_enabled(false);
    ringRecorder->set_enabled(false);
    // The aircraft's flags may be left from an earlier run of the app.
    Game_Manager::isThrotle = false;
    // passed() returns this counter as the number of rings, so a leftover score would count
    // towards completion.
    Game_Manager::score = 0;
    HeliController::refill = false;
    for (auto& o : recorder)
        if (o) o->set_active(false);
    hud->set_active(true);
    Result<Mission> m = read_mission_file(flying_, std::filesystem::path(flying_).filename().string());
    problem_ = m ? cannot_fly_reason(*m) : m.error().text();
    // An empty problem_ means m holds a mission and may be dereferenced. When build returns false
    // it has filled problem_ itself, so the lines below have a text to show.
    if (problem_.empty() && build(*m)) {
        identity_ = mission_identity(*m);
        return;
    }
    log_error("custom missions: " + problem_);
    outcome_ = CustomOutcome::cannot_fly;
    show_result("CANNOT FLY", problem_);
}

bool CustomMissionRun::build(const Mission& mission) {
    Mission m = mission;
    m.guide = false;  // its pointer aims at a start marker of the gameplay scene
    Scenes& scenes = engine().service<Scenes>();
    std::vector<SceneProblem> problems;
    const Json layout = mission_layout(m, 1);
    // Only the children of the generated layout are used, wrapped as the objects of a scene text,
    // so that they can be instantiated under course.
    auto desc =
        parse_scene_text(scenes.root(), flying_, Json{{"objects", layout["children"]}}.dump(), problems);
    engine().begin_batch();
    const bool built = desc && problems.empty() && scenes.instantiate(*desc, problems, nullptr, course.get());
    // The batch is closed before the result is looked at, so the failure return below doesn't
    // leave it open.
    engine().end_batch();
    if (!built) {
        problem_ = problems.empty() ? flying_ + ": the layout did not build" : problems.front().text();
        return false;
    }
    ring_count_ = m.rings.size();
    limit_ = m.clock.value_or(defaultClock);
    fuel_left_ = fuelCapacity;
    plane->transform().set_position(Vec3(float(m.start[0]), float(m.start[1]), float(m.start[2])));
    plane->transform().set_euler(Vec3(0, float(m.heading), 0));
    return true;
}

int CustomMissionRun::passed() const {
    return Game_Manager::score;
}

void CustomMissionRun::on_frame() {
    if (engine().service<Input>().back_pressed()) return menu();
    // Once an outcome is set, cannot_fly included, only the back key above still works; clock and
    // fuel keep their last values for the result.
    if (outcome_ != CustomOutcome::flying) return;
    const double dt = engine().clock().delta_time();
    elapsed_ += dt;
    // The flag is consumed here, so one refill fills the tank once. It is handled before this
    // frame's use is subtracted and before the empty tank test, so a refill on the last drop keeps
    // the flight going.
    if (HeliController::refill) {
        HeliController::refill = false;
        fuel_left_ = fuelCapacity;
    }
    // As in the shipped missions, no fuel is used before the first throttle.
    fuel_used_ = fuel_used_ || Game_Manager::isThrotle;
    if (fuel_used_) fuel_left_ = std::max(0.0f, fuel_left_ - fuelPerSecond * float(dt));
    // Rounded up, so 0.2 s left still reads 1 and 0 appears only when the time is used up. The
    // fuel gauge does the same: 0.3 of 60 is 0.5 percent and shows as 1%.
    timer->text = " " + std::to_string(long(std::ceil(std::max(0.0, limit_ - elapsed_))));
    rings->text = std::to_string(passed()) + " / " + std::to_string(ring_count_);
    fuel->text = "FUEL " + std::to_string(int(std::ceil(100 * fuel_left_ / fuelCapacity))) + "%";
    // The order decides ties: the last ring wins over a crash, an empty tank or the clock in the
    // same frame.
    if (size_t(passed()) >= ring_count_) return finish(CustomOutcome::completed);
    if (Game_Manager::isFailed) return finish(CustomOutcome::crashed);
    if (fuel_left_ <= 0) return finish(CustomOutcome::out_of_fuel);
    if (elapsed_ >= limit_ && !proving) finish(CustomOutcome::time_up);
}

void CustomMissionRun::finish(CustomOutcome outcome) {
    outcome_ = outcome;
    // Nothing more happens to the aircraft: a crash after the last ring is not a failure.
    Game_Manager::isComplete = outcome == CustomOutcome::completed;
    // A proof needs only the outcome and the elapsed time, so it leaves before time is frozen, the
    // records are touched or the panel is shown.
    if (proving) return;
    engine().clock().set_time_scale(0);
    if (outcome != CustomOutcome::completed) {
        const char* why = outcome == CustomOutcome::crashed       ? "The aircraft crashed."
                          : outcome == CustomOutcome::out_of_fuel ? "The tank ran dry."
                                                                  : "The clock ran out.";
        return show_result("MISSION FAILED", str(why, " Rings ", passed(), " of ", ring_count_, "."));
    }
    CustomRecords records(engine().options().data_dir);
    // A reference into records, looked up by file name and layout identity; assigning best_time
    // below changes the entry that save then writes.
    CustomRecord& record = records.of(std::filesystem::path(flying_).filename().string(), identity_);
    std::string line = "Your time " + seconds_text(elapsed_);
    if (record.author_time) line += ", author " + seconds_text(*record.author_time);
    // The first completion counts as a best; an equal time does not and prints the old best
    // instead.
    if (!record.best_time || elapsed_ < *record.best_time) {
        record.best_time = elapsed_;
        if (Result<void> saved = records.save(); !saved)
            log_error("custom missions: " + saved.error().text());
        line += ": a new best";
    } else {
        line += ", best " + seconds_text(*record.best_time);
    }
    show_result("MISSION COMPLETE", line);
}

void CustomMissionRun::show_result(const std::string& title, const std::string& text) {
    resultTitle->text = title;
    resultText->text = text;
    result->set_active(true);
}

void CustomMissionRun::retry() {
    // on_create moved the path out of the static, so it is put back for the reloaded scene to take
    // again.
    file = flying_;
    leave(k_free_flight_scene);
}

void CustomMissionRun::menu() {
    leave(1);
}

void CustomMissionRun::leave(int build_index) {
    // The load runs in the background and the buttons and back key go on working meanwhile; the
    // flag keeps a second press from starting another load.
    if (leaving_) return;
    leaving_ = true;
    // finish froze the time scale, which belongs to the engine's clock and not to this scene, so
    // it is restored before leaving.
    engine().clock().set_time_scale(1);
    engine().service<Scenes>().load_async(build_index);
}

void CustomMissionRun::bind(TypeBuilder<CustomMissionRun>& t) {
    RF_FIELDS(t, plane, course, recorder, manager, ringRecorder, hud, timer, rings, fuel, result, resultTitle,
              resultText, fuelCapacity, fuelPerSecond, defaultClock);
    RF_METHODS(t, retry, menu);
    RF_STATICS(t, file, proving);
}
RF_COMPONENT(CustomMissionRun)

}  // namespace rf
