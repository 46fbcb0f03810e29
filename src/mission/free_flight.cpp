/*
 * Runs a flight without mission rules and lets the player record one as a mission.
 * FreeFlightManager clears the static mission flags, shows the chosen aircraft, then polls for the
 * crash flag and reloads the scene after a delay; its exits all pass through leave(). RingRecorder
 * builds one Mission in memory: each drop asks here() for a position and permission, stores the
 * object, then has mark() draw it, and save() writes the result to a file. FreeFlightEntry opens
 * the scene from the menu.
 */
#include "mission/free_flight.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "mission/game_manager.h"
#include "platform/core/codec.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scenes.h"
#include "platform/services/input.h"
#include "platform/services/prefs_service.h"
#include "platform/ui/text.h"

namespace rf {
namespace {
constexpr double k_restart_after = 2;  // seconds after a crash
constexpr double k_pad_below = 12;     // the pad's deck under the aircraft: the landing zone is where it flew

// Hundredths: tidy files, and share codes that carry them exactly.
double tidy(double v) {
    // For example 12.3456 becomes 1234.56, rounds to 1235 and returns as 12.35.
    return std::round(v * 100) / 100;
}
}  // namespace

void FreeFlightManager::on_create() {
    // The aircraft reads the mission flags; no mission runs here.
    Game_Manager::isFailed = false;
    // These flags are static and keep their values from an earlier mission. An isFailed left true
    // would start the restart countdown in on_frame() at once.
    Game_Manager::isPause = false;
    Game_Manager::isComplete = false;
    engine().clock().set_time_scale(1);
    if (planes.empty()) return;
    const int chosen = engine().service<Prefs>().get_int("SelectedVehicle");
    // A stored choice of 7 with three planes shows planes[2], and a negative one shows planes[0].
    // The empty check above has to come first, since clamp is undefined when its upper bound is
    // -1. The other models are not hidden here.
    planes[size_t(std::clamp(chosen, 0, int(planes.size()) - 1))]->set_active(true);
}

void FreeFlightManager::on_frame() {
    if (engine().service<Input>().back_pressed()) return menu();
    if (!Game_Manager::isFailed || leaving_) return;
    const double now = engine().clock().time();
    // -1 means no crash seen yet. The first frame with the flag up stamps the time, so a crash
    // seen at 10.0 restarts on the first frame at or after 12.0.
    if (crashed_at_ < 0) crashed_at_ = now;
    if (now - crashed_at_ >= k_restart_after) restart();
}

void FreeFlightManager::menu() {
    leave(1);
}

void FreeFlightManager::restart() {
    leave(k_free_flight_scene);
}

void FreeFlightManager::leave(int build_index) {
    // The first request wins: the back key pressed while a restart is loading changes nothing.
    if (leaving_) return;  // one scene change at a time
    leaving_ = true;
    engine().service<Scenes>().load_async(build_index);
}

void FreeFlightManager::bind(TypeBuilder<FreeFlightManager>& t) {
    t.field("plane", &FreeFlightManager::plane)
        .field("planes", &FreeFlightManager::planes)
        .method("menu", &FreeFlightManager::menu)
        .method("restart", &FreeFlightManager::restart);
}
RF_COMPONENT(FreeFlightManager)

void RingRecorder::on_start() {
    const Transform& p = plane->transform();
    mission_.start = {tidy(p.position().x), tidy(p.position().y), tidy(p.position().z)};
    mission_.heading = tidy(p.euler().y);
    // Both times start equal, so the flown time is 0 until something is dropped.
    started_at_ = last_drop_at_ = engine().clock().time();
}

void RingRecorder::on_frame() {
    const Input& input = engine().service<Input>();
    if (input.key_down("r")) dropRing();
    if (input.key_down("p")) dropPad();
    if (input.key_down("f")) dropFuel();
    if (input.key_down("f5")) save();
}

// Fills `at` with the rounded position even when it returns false, so callers must drop it then.
// An accepted drop also moves last_drop_at_, from which save() works out the clock. The pad is not
// counted among the objects.
bool RingRecorder::here(MissionPoint& at) {
    const Vec3 p = plane->transform().position();
    at = {tidy(p.x), tidy(p.y), tidy(p.z)};
    const bool inside = std::abs(at[0]) <= k_mission_world_half && std::abs(at[2]) <= k_mission_world_half &&
                        at[1] >= 0 && at[1] <= k_mission_ceiling;
    if (!inside) say("Outside the world: nothing dropped");
    const size_t objects = mission_.rings.size() + mission_.balloons.size() + mission_.fuel.size();
    if (inside && objects >= k_mission_max_objects) say("A mission holds at most 300 objects");
    if (!inside || objects >= k_mission_max_objects) return false;
    last_drop_at_ = engine().clock().time();
    return true;
}

void RingRecorder::mark(const std::string& name, Json look, const MissionPoint& at, Json euler, Json scale) {
    // A marker only: a real ring here would be collected by the aircraft that dropped it.
    const Json object = {
        {"name", name},
        {"transform",
         {{"position", {at[0], at[1], at[2]}}, {"euler", std::move(euler)}, {"scale", std::move(scale)}}},
        {"components", Json::array({{{"type", "MeshRenderer"}, {"fields", std::move(look)}}})}};
    // The marker goes through the scene loader as text, like an object of a scene file. A problem
    // here is only logged: the caller has already stored the object in mission_, so the recording
    // is complete without its marker.
    Scenes& scenes = engine().service<Scenes>();
    std::vector<SceneProblem> problems;
    auto desc = parse_scene_text(scenes.root(), "recorder", Json{{"objects", Json::array({object})}}.dump(),
                                 problems);
    engine().begin_batch();
    if (desc && problems.empty()) (void)scenes.instantiate(*desc, problems, nullptr, marks.get());
    engine().end_batch();
    for (const SceneProblem& p : problems) log_error("recorder: " + p.text());
}

void RingRecorder::dropRing() {
    MissionRing ring;
    if (!here(ring.position)) return;
    const Vec3 euler = plane->transform().euler();
    // Heading and pitch follow the aircraft's nose; roll is not recorded, and the marker gets 0
    // for it.
    ring.heading = tidy(euler.y);
    ring.pitch = tidy(euler.x);
    mission_.rings.push_back(ring);
    const std::string n = std::to_string(mission_.rings.size());
    // As wide as a mission ring's hoop, so it shows what the aircraft will fly through.
    mark("Ring" + n, {{"mesh", "mesh:torus"}, {"color", {1.0, 0.78, 0.1, 1}}, {"lit", false}}, ring.position,
         {ring.pitch, ring.heading, 0}, {9.5, 9.5, 9.5});
    say("Ring " + n + " dropped");
}

void RingRecorder::dropPad() {
    MissionPoint at;
    if (!here(at)) return;
    // Flying at 30 puts the deck at 18; flying at 8 puts it at 0, not at -4.
    at[1] = std::max(0.0, at[1] - k_pad_below);
    // A mission has one pad, so the earlier marker goes before the new one is drawn and
    // mission_.pad is overwritten.
    if (marks)
        for (auto& child : marks->children())
            if (child->name() == "Pad") engine().destroy(child.get());
    mission_.pad = MissionPad{at};
    // The pad as missions draw it.
    mark("Pad", {{"mesh", "mesh:pad"}, {"texture", "tex:pad"}, {"color", {1, 1, 1, 1}}}, at, {0, 0, 0},
         {40, 2, 40});
    say("Landing pad placed");
}

void RingRecorder::dropFuel() {
    MissionPoint at;
    if (!here(at)) return;
    mission_.fuel.push_back(at);
    mark("Fuel" + std::to_string(mission_.fuel.size()),
         {{"mesh", "mesh:cylinder"}, {"color", {1, 0.55, 0.05, 1}}, {"lit", false}}, at, {0, 0, 0},
         {5, 8, 5});
    say("Fuel dropped");
}

void RingRecorder::save() {
    if (mission_.rings.empty()) return say("Drop a ring first (R)");
    // The clock: the recorded flight's time and half again, with 20 s to spare, inside the file's range.
    const double flown = last_drop_at_ - started_at_;
    // A last drop 33.3 s into the flight gives 69.95, rounded up to 70 before the clamp. Time
    // flown after that drop does not count.
    mission_.clock = std::clamp(std::ceil(flown * 1.5 + 20), k_mission_clock_min, k_mission_clock_max);
    const std::filesystem::path file = next_mission_file(engine().options().data_dir, "free-flight");
    // The name is set before writing so that the file carries it. mission_ is not cleared
    // afterwards: a later save holds the earlier drops as well as the new ones.
    mission_.name = file.stem().string();
    Result<void> written = write_mission_file(file.string(), mission_);
    if (!written) {
        log_error("recorder: " + written.error().text());
        return say("Not saved: " + written.error().message);
    }
    saved_ = file.string();
    log_info("recorder: saved " + saved_);
    say("Saved missions/" + file.filename().string());
}

void RingRecorder::say(const std::string& line) {
    // Both the status object and its Text may be absent; the message is then dropped and recording
    // goes on.
    if (status)
        if (Text* text = status->get_component<Text>()) text->text = line;
}

void RingRecorder::bind(TypeBuilder<RingRecorder>& t) {
    t.field("plane", &RingRecorder::plane)
        .field("marks", &RingRecorder::marks)
        .field("status", &RingRecorder::status)
        .method("dropRing", &RingRecorder::dropRing)
        .method("dropPad", &RingRecorder::dropPad)
        .method("dropFuel", &RingRecorder::dropFuel)
        .method("save", &RingRecorder::save);
}
RF_COMPONENT(RingRecorder)

void FreeFlightEntry::open() {
    if (loading) loading->set_active(true);
    engine().service<Scenes>().load_async(k_free_flight_scene);
}

void FreeFlightEntry::bind(TypeBuilder<FreeFlightEntry>& t) {
    t.field("loading", &FreeFlightEntry::loading).method("open", &FreeFlightEntry::open);
}
RF_COMPONENT(FreeFlightEntry)

}  // namespace rf
