/*
 * Serves recording and playback from the same frame hooks, mode_ choosing the path and run_
 * holding the run for both. While recording, latch() keeps the input, begin_frame() appends it,
 * and end_frame() adds hashes and poses and hands new data to the writer's thread. While playing,
 * latch() replaces live input with recorded input and end_frame() compares hashes instead. A
 * recording starts by itself when begin_frame() meets a new Game_Manager; a playback needs
 * start_playback(), then play_frame() for each frame. The main thread and the writer's jobs share
 * the best run, behind its mutex, and an atomic failure flag.
 */
#include "replay/replays.h"

#include <cmath>
#include <fstream>
#include <system_error>

#include "aircraft/heli_controller.h"
#include "mission/game_manager.h"
#include "platform/ads/ad_networks.h"
#include "platform/core/engine.h"
#include "platform/render/notice.h"
#include "platform/render/render.h"
#include "platform/scene/scenes.h"
#include "platform/services/app_service.h"
#include "platform/services/input.h"
#include "platform/services/prefs_service.h"
#include "replay/replay_file.h"
#include "replay/resume_record.h"
#include "replay/state_hash.h"

namespace rf {
namespace fs = std::filesystem;

namespace {
constexpr double k_after_end_seconds = 2.5;  // the end presentation and the dialog's first moments

const NoReferences k_no_references;

// Most frames carry no events: an empty list is cleared rather than assigned, which costs a test.
void copy_events(const InputEvents& from, InputEvents& to) {
    const auto copy = [](auto& into, const auto& list) {
        if (list.empty())
            into.clear();
        else
            into = list;
    };
    copy(to.touches, from.touches);
    copy(to.buttons, from.buttons);
    copy(to.keys, from.keys);
    copy(to.axes, from.axes);
    to.mouse = from.mouse;
    to.acceleration = from.acceleration;
    to.focus_lost = from.focus_lost;
}

std::string append(const fs::path& file, const std::string& bytes, bool truncate) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | (truncate ? std::ios::trunc : std::ios::app));
    out << bytes;
    // Flushed before the test, because a buffered write may not have failed yet. A folder that
    // could not be made shows up here too, as a stream that did not open.
    out.flush();
    if (!out) return "cannot write " + file.string();
    return {};
}

std::string best_name(int scene, int mission) {
    // Scene 3 has one file whatever the mission number; elsewhere mission 4 gives best-4.rfreplay.
    return scene == 3 ? "best-tutorial.rfreplay" : "best-" + std::to_string(mission) + ".rfreplay";
}
}  // namespace

const std::vector<std::string>& Replays::recorded_prefs() {
    // The run's mission and aircraft, and every setting that changes how input flies it.
    static const std::vector<std::string> keys = {"LevelLoad",
                                                  "SelectedVehicle",
                                                  "mode",
                                                  "Cash",
                                                  "Score",
                                                  "levelUnlock",
                                                  "NoDisplay",
                                                  "ControlRate",
                                                  "ControlExpo",
                                                  "ControlDeadZone",
                                                  "ControlInvertPitch",
                                                  "ControlStickLeft",
                                                  "ControlTilt",
                                                  "ControlAircraftHandling",
                                                  "FrameCap",
                                                  "CameraView",
                                                  "GraphicsQuality"};
    return keys;
}

Replays::Replays(Engine& engine) : Service(engine) {
    // folder_ and writer_ are set together or not at all, so recording_enabled() also answers
    // whether writer_ may be used.
    if (!engine.options().data_dir.empty()) {
        folder_ = fs::path(engine.options().data_dir) / "replays";
        writer_ = std::make_unique<ReplayWriter>();
    }
    if (Input* input = engine.find_service<Input>()) input->set_tap(this);
    if (AdNetworks* ads = engine.find_service<AdNetworks>())
        ads->set_event_tap([this](const std::vector<std::string>& words) {
            // Delivered at this frame's start, before the frame itself is kept.
            if (mode_ == Mode::recording) run_.ad_events.push_back({run_.frames.size(), words});
        });
}

std::string Replays::program() {
    return RF_VERSION;
}

// Jobs posted here still run: writer_ is destroyed after this body, and its destructor works off
// the queue before it joins the thread.
Replays::~Replays() {
    // A window closed during a flight leaves the run to be resumed at the next start; any other end
    // of the engine (a script, a test) leaves the run.
    if (mode_ == Mode::recording && engine_.quit_requested() && pending_result_.empty())
        write_progress();
    else
        stop_recording();
    if (Input* input = engine_.find_service<Input>(); input && input->tap() == this) input->set_tap(nullptr);
    if (AdNetworks* ads = engine_.find_service<AdNetworks>()) ads->set_event_tap(nullptr);
}

void Replays::latch(InputEvents& events) {
    if (mode_ == Mode::playing) {
        if (play_index_ < run_.frames.size())
            events = run_.frames[play_index_].events;
        else
            events = {};  // past the end nothing more is pressed
    }
    if (!recording_enabled()) return;  // what is kept here is only ever recorded
    // Kept in every mode, because start_recording() runs after the latch and needs this frame's
    // input as the run's first frame.
    latched_.dt = engine_.clock().unscaled_delta_time();
    mouse_before_ = engine_.service<Input>().mouse_position();
    copy_events(events, latched_.events);
    // Lets start_recording() tell a manager that stood before the frame from one built during it,
    // which decides how start_playback() loads the scene.
    built_at_latch_ = Ref<Component>(Game_Manager::Instance());
}

void Replays::begin_frame() {
    if (mode_ == Mode::playing) {
        if (!awaiting_start_) return;
        awaiting_start_ = false;
        engine_.service<Scenes>().set_minimum_load_frames(saved_load_frames_);
        last_seen_manager_ = manager_ = Ref<Component>(Game_Manager::Instance());
        if (!manager_ || engine_.service<Scenes>().current_build_index() != run_.scene) {
            log_error("replays: the recorded mission did not start");
            // Seconds are counted from 1, so 0 marks a run that never started; being set at all,
            // it makes play_frame() return false.
            diverged_ = 0;
            return;
        }
        // Applied a second time, since building the scene may have changed what start_playback()
        // set. start_recording() read the statics and reseeded the generator at this same point of
        // its first frame, so both runs go on from equal values.
        restore_statics(run_.statics);
        engine_.random().seed(run_.seed);
        start_game_time_ = engine_.clock().frame_time();
        return;
    }
    if (mode_ == Mode::recording) {
        run_.frames.push_back(latched_);
        return;
    }
    Ref<Component> manager(Game_Manager::Instance());
    // A manager not seen before means a new run. The same one stays in last_seen_manager_ after
    // finish_recording(), so the rest of its scene does not open a second recording.
    if (!manager || manager == last_seen_manager_) return;
    last_seen_manager_ = manager;
    const int scene = engine_.service<Scenes>().current_build_index();
    if (recording_enabled() && (scene == 2 || scene == 3)) start_recording();
}

void Replays::held_frame() {
    clock_before_ = engine_.clock();  // no end_frame follows
    if (mode_ == Mode::recording) run_.frames.push_back(latched_);
    if (mode_ == Mode::playing) ++played_held_frames_;
}

void Replays::start_recording() {
    Prefs& prefs = engine_.service<Prefs>();
    run_ = ReplayRun();
    run_.program = program();
    run_.scene = engine_.service<Scenes>().current_build_index();
    run_.mission = run_.scene == 3 ? 0 : prefs.get_int("LevelLoad");
    run_.aircraft = prefs.get_int("SelectedVehicle");
    run_.platform = int(engine_.service<App>().platform());
    run_.screen_width = engine_.service<Screen>().width();
    run_.screen_height = engine_.service<Screen>().height();
    for (const std::string& key : recorded_prefs())
        if (prefs.has_key(key)) run_.prefs[key] = prefs.get_int(key);
    run_.statics = Json::object();
    for (const TypeInfo* type : TypeRegistry::instance().all())
        for (const StaticInfo& s : type->statics)
            if (s.read) run_.statics[type->name][s.name] = s.get(k_no_references);
    // The run needs the clock as it stood before its first frame, because play_frame() steps that
    // frame's dt again. The engine's own clock has already moved on by now, hence the copy left by
    // the previous frame.
    if (clock_before_) {
        run_.clock = clock_before_->saved();
    } else {  // no frame since the app started: a fresh clock
        Clock fresh;
        fresh.set_target_frame_rate(engine_.clock().target_frame_rate());
        run_.clock = fresh.saved();
    }
    run_.mouse = mouse_before_;
    run_.built_before_first_frame = built_at_latch_ == last_seen_manager_;
    if (AdNetworks* ads = engine_.find_service<AdNetworks>()) run_.ads = ads->state();
    Random& random = engine_.random();
    // Two draws make one 64-bit seed. Which is drawn first does not matter, as the result is
    // stored and the generator restarted from it, which begin_frame() repeats in a playback.
    run_.seed = (uint64_t(random.next()) << 32) | random.next();
    random.seed(run_.seed);
    // begin_frame() was not yet recording when this frame came in, so its input is added here as
    // frame 0.
    run_.frames.push_back(latched_);

    mode_ = Mode::recording;
    manager_ = last_seen_manager_;
    real_elapsed_ = 0;
    next_second_ = 1;
    start_game_time_ = engine_.clock().frame_time();
    // For both, -1 means not seen yet: note_ending() fills them in, and end_frame() acts on
    // ending_at_ only from 0 up.
    level_clock_ = -1;
    ending_at_ = -1;
    pending_result_.clear();
    begin_file();
}

// The file starts afresh with what the run holds so far, and the best run is read for the ghost.
void Replays::begin_file() {
    // A new flag for each file: jobs of an earlier run that are still queued hold their own, so a
    // failure there does not stop this one.
    write_failed_ = std::make_shared<std::atomic<bool>>(false);
    ghost_.remove(engine_);
    best_seconds_.reset();
    best_line_.clear();
    best_ = std::make_shared<Best>();
    // Jobs run in order, so a best run kept by an earlier finish_recording() is already in its
    // file when this job reads it.
    writer_->post([best = best_, file = folder_ / best_name(run_.scene, run_.mission)] {
        Result<ReplayRun> run = read_replay_file(file.string());
        std::lock_guard lock(best->mutex);
        if (run && run->result == "completed") best->run = std::move(run.value());
        best->ready = true;
        return std::string();  // no best run yet, or a damaged one: no ghost, nothing to say
    });
    const fs::path file = folder_ / "current.rfreplay";
    auto failed = write_failed_;
    // What a new run is flown on is read here too, off the frame path (a resumed run knows it).
    writer_->post([file, failed, head = run_, table = mission_table(engine_, run_.scene)]() mutable {
        // head is the job's own copy, so it can be changed and encoded while the main thread goes
        // on adding to run_.
        if (head.missions.empty()) head.missions = mission_table_fingerprint(table);
        std::string problem = append(file, encode_replay_start(head) + encode_replay_frames(head, {}), true);
        if (!problem.empty()) *failed = true;
        return problem;
    });
    // The job above covers everything up to these counts, so write_progress() must begin after
    // them or the file would hold frames twice.
    written_ = {run_.frames.size(), run_.hashes.size(), run_.poses.size(), run_.ad_events.size()};
}

void Replays::continue_recording() {
    if (mode_ != Mode::playing || awaiting_start_ || !recording_enabled()) return;
    // play_index_ is the number of frames played. After 600 of them, frames 0 to 599 stay and the
    // next one recorded becomes frame 600; ad events marked 600 or later go as well, since that
    // frame will be flown anew.
    run_.frames.resize(play_index_);
    std::erase_if(run_.ad_events, [&](const ReplayAdEvent& e) { return e.frame >= play_index_; });
    run_.hashes = played_hashes_;  // the recorded ones, as far as they were played
    // The count sample_poses() reaches at this time: at 2.5 intervals floor gives 2, so poses 0, 1
    // and 2 stay and the next one sampled is pose 3. The min() keeps resize() from adding poses
    // the run never had.
    const double t = engine_.clock().frame_time() - start_game_time_;
    run_.poses.resize(
        std::min(run_.poses.size(), size_t(std::floor(t / ReplayRun::pose_interval + 1e-9)) + 1));
    run_.result.clear();
    // The networks act by themselves again, from the state the playback brought them to.
    if (AdNetworks* ads = engine_.find_service<AdNetworks>(); ads && ads_mode_before_)
        ads->set_mode(*ads_mode_before_);
    ads_mode_before_.reset();
    ads_to_restore_ = false;
    mode_ = Mode::recording;
    begin_file();
    // The completion line needs the best run's time, which the writer has just read.
    writer_->wait_idle();
    take_best();
    // When the part played back already holds the completion, pending_result_ is set and
    // note_ending() will not act on it again, so the line is made here.
    if (pending_result_ == "completed") note_completion();
}

void Replays::write_progress() {
    const ReplayWritten now{run_.frames.size(), run_.hashes.size(), run_.poses.size(), run_.ad_events.size()};
    if (now.frames == written_.frames && now.hashes == written_.hashes && now.poses == written_.poses &&
        now.ad_events == written_.ad_events)
        return;
    // Encoded on the calling thread, so the job owns its bytes and never reads run_ while frames
    // are being added to it.
    std::string bytes = encode_replay_frames(run_, written_);
    written_ = now;
    auto failed = write_failed_;
    writer_->post([file = folder_ / "current.rfreplay", failed, bytes = std::move(bytes)] {
        // After one failed write the rest of this file is dropped: later parts would follow a gap,
        // and the failure would be reported every second.
        if (*failed) return std::string();
        std::string problem = append(file, bytes, false);
        if (!problem.empty()) *failed = true;
        return problem;
    });
}

void Replays::finish_recording(const std::string& result) {
    run_.result = result;
    mode_ = Mode::idle;
    ghost_.remove(engine_);
    best_.reset();
    // Must come before the end is posted: the job below appends the closing bytes, and frames not
    // yet written have to stand ahead of them.
    write_progress();
    auto failed = write_failed_;
    const fs::path best = folder_ / best_name(run_.scene, run_.mission);
    writer_->post([folder = folder_, best, failed, bytes = encode_replay_end(run_),
                   completed = result == "completed", seconds = run_.mission_seconds] {
        // A file with a failed part is not renamed, so last.rfreplay keeps the run it had.
        if (*failed) return std::string();
        const fs::path current = folder / "current.rfreplay", last = folder / "last.rfreplay";
        if (std::string problem = append(current, bytes, false); !problem.empty()) return problem;
        std::error_code ec;
        fs::rename(current, last, ec);
        if (ec) return "cannot keep " + last.string() + ": " + ec.message();
        if (!completed) return std::string();
        // The best run stays unless this one was faster; a damaged best file gives way.
        Result<ReplayRun> old = read_replay_file(best.string());
        // A tie keeps the old file: against a best of 80.0 s, a run of 80.0 s changes nothing and
        // one of 79.9 s replaces it.
        if (old && old->result == "completed" && old->mission_seconds <= seconds) return std::string();
        // Copied beside the best file and renamed over it, so a copy that breaks off halfway
        // leaves the old best run as it was.
        const fs::path part = best.string() + ".part";
        fs::copy_file(last, part, fs::copy_options::overwrite_existing, ec);
        if (!ec) fs::rename(part, best, ec);
        if (ec) return "cannot keep " + best.string() + ": " + ec.message();
        return std::string();
    });
}

void Replays::tick_seconds() {
    real_elapsed_ += engine_.clock().unscaled_delta_time();
    // A long frame can pass several seconds at once. Going from 0.9 to 2.1 it adds two hashes, for
    // seconds 1 and 2, which keeps entry n - 1 of the list belonging to second n.
    while (real_elapsed_ >= double(next_second_)) {
        const uint64_t hash = state_hash(engine_);
        if (mode_ == Mode::recording) {
            run_.hashes.push_back(hash);
        } else {
            played_hashes_.push_back(hash);
            // Just the first differing second is kept. Seconds past the end of the recorded list
            // have nothing to be compared with and do not count as diverged.
            if (next_second_ <= run_.hashes.size() && run_.hashes[next_second_ - 1] != hash && !diverged_)
                diverged_ = next_second_;
        }
        ++next_second_;
        if (mode_ == Mode::recording) write_progress();
    }
}

void Replays::wait_for_writes() {
    if (!writer_) return;
    writer_->wait_idle();
    log_write_problems();
}

// One line for each failed write; the run goes on, and only its file is lost.
void Replays::log_write_problems() {
    if (writer_)
        for (const std::string& problem : writer_->take_problems()) log_warning("replays: " + problem);
}

void Replays::end_frame() {
    // Kept while idle too, as the next frame may turn out to be the first of a run.
    if (recording_enabled()) clock_before_ = engine_.clock();
    log_write_problems();
    if (mode_ == Mode::idle || awaiting_start_) return;
    if (ads_to_restore_) {
        ads_to_restore_ = false;
        if (AdNetworks* ads = engine_.find_service<AdNetworks>()) ads->restore_readiness(run_.ads);
    }
    tick_seconds();
    if (mode_ != Mode::recording) return note_ending();
    sample_poses();
    // Ahead of note_ending(), so that a completion in this very frame can already be compared with
    // the best run's time.
    take_best();
    ghost_.place(engine_.clock().frame_time() - start_game_time_);
    note_ending();
    // The manager goes away with its scene, so a run left early ends here as "left", while one
    // that had already been won or lost keeps that result without waiting for ending_at_.
    if (!manager_) return finish_recording(pending_result_.empty() ? "left" : pending_result_);
    if (ending_at_ >= 0 && real_elapsed_ >= ending_at_) finish_recording(pending_result_);
}

// The mission clock at the level's start and how the run ended, in a playback too: a resumed run
// goes on from them.
void Replays::note_ending() {
    auto* manager = static_cast<Game_Manager*>(manager_.get());
    if (!manager) return;
    // The first frame with islevelstart set fixes the value that the mission time is measured
    // from. With timercontrol at 300 then and 255.5 at the end, mission_seconds becomes 44.5; a
    // run that ends before any level start gets 0.
    if (level_clock_ < 0 && Game_Manager::islevelstart) level_clock_ = manager->timercontrol;
    if (pending_result_.empty() && (Game_Manager::isComplete || Game_Manager::isFailed)) {
        pending_result_ = Game_Manager::isComplete ? "completed" : "failed";
        // A finished recording played back keeps the time it was recorded with.
        if (!run_.finished())
            run_.mission_seconds = level_clock_ < 0 ? 0 : double(level_clock_ - manager->timercontrol);
        // An end seen 61.0 s into the run closes the recording at 63.5 s. Setting pending_result_
        // above makes this happen once, so the deadline does not move.
        ending_at_ = real_elapsed_ + k_after_end_seconds;
        if (pending_result_ == "completed" && mode_ == Mode::recording) note_completion();
    }
}

void Replays::sample_poses() {
    HeliController* aircraft = HeliController::Instance();
    if (!aircraft) return;
    const double t = engine_.clock().frame_time() - start_game_time_;
    // Pose n belongs to n intervals of game time: at 2.5 intervals, poses 0, 1 and 2 exist after
    // the loop. If the aircraft was missing for a while, the loop fills the gap with its present
    // pose so that indices still match times. The 1e-9 keeps rounding from delaying a pose by a
    // frame.
    while (double(run_.poses.size()) * ReplayRun::pose_interval <= t + 1e-9)
        run_.poses.push_back({aircraft->transform().position(), aircraft->transform().rotation()});
}

void Replays::stop_recording() {
    if (mode_ == Mode::recording) finish_recording(pending_result_.empty() ? "left" : pending_result_);
}

void Replays::request_viewer() {
    // Ended first, so that the run handed to the viewer carries its result. run_ stays in place
    // after take_viewer_request(), which returns a copy.
    stop_recording();
    viewer_requested_ = !run_.frames.empty();
}

std::optional<ReplayRun> Replays::take_viewer_request() {
    if (!viewer_requested_) return std::nullopt;
    viewer_requested_ = false;
    return run_;
}

void Replays::take_best() {
    if (!best_) return;
    std::optional<ReplayRun> best;
    {
        std::lock_guard lock(best_->mutex);
        // Tried again each recorded frame until the writer's job has finished; the lock is held
        // just long enough to move the run out, so the frame does not wait for the file to be
        // read.
        if (!best_->ready) return;
        best = std::move(best_->run);
    }
    best_.reset();
    // Without a best run best_seconds_ stays empty, and note_completion() then calls this run the
    // best.
    if (!best) return;
    best_seconds_ = best->mission_seconds;
    HeliController* aircraft = HeliController::Instance();
    if (aircraft && engine_.service<Prefs>().get_int(Ghost::hidden_key) == 0)
        ghost_.show(engine_, aircraft->object(), std::move(best->poses));
}

void Replays::note_completion() {
    char line[128];
    const double now = run_.mission_seconds;
    if (!best_seconds_)
        std::snprintf(line, sizeof line, "%.1f s: your best run of this mission", now);
    else if (std::abs(now - *best_seconds_) < 0.05)
        std::snprintf(line, sizeof line, "%.1f s: as fast as your best run", now);
    else if (now < *best_seconds_)
        std::snprintf(line, sizeof line, "%.1f s: %.1f s faster than your best run, a new best", now,
                      *best_seconds_ - now);
    else
        std::snprintf(line, sizeof line, "%.1f s: %.1f s slower than your best run (%.1f s)", now,
                      now - *best_seconds_, *best_seconds_);
    best_line_ = line;
    best_line_manager_ = manager_;
}

void Replays::end_gui() {
    // The text itself is not cleared when the scene ends; the empty Ref is what takes the line off
    // the screen.
    if (best_line_.empty() || !best_line_manager_) return;
    Renderer& renderer = engine_.service<Renderer>();
    RenderFrame& frame = renderer.frame_in_progress();
    add_notice(frame.overlay, frame.width, best_line_, {0.05f, 0.08f, 0.12f, 0.8f});
}

void Replays::restore_statics(const Json& statics) {
    for (const auto& [type_name, values] : statics.items()) {
        const TypeInfo* type = TypeRegistry::instance().find(type_name);
        // Types that are not found are passed over, so a recording that names one can still be
        // played.
        if (!type || !values.is_object()) continue;
        for (const auto& [name, value] : values.items()) {
            const StaticInfo* s = type->static_field(name);
            // A value this program no longer takes keeps the class's own: the hashes then say so.
            if (s && s->write) (void)s->set(value, k_no_references);
        }
    }
}

Result<void> Replays::start_playback(ReplayRun run) {
    engine_.reset_app();
    // A run with a damaged clock is refused here, before its settings, screen size or statics are
    // applied.
    if (!engine_.clock().restore(run.clock)) return bad("the run's clock is damaged");
    Prefs& prefs = engine_.service<Prefs>();
    for (const auto& [key, value] : run.prefs) prefs.set_int(key, value);
    engine_.service<Input>().place_mouse(run.mouse);
    engine_.service<App>().set_platform(PlatformKind(run.platform));
    engine_.service<Screen>().set_size(run.screen_width, run.screen_height);
    run_ = std::move(run);
    // Set before the scene loads, so that objects built during the load already read the run's
    // values; begin_frame() sets them again afterwards.
    restore_statics(run_.statics);
    // The networks do nothing by themselves: what they did in the run comes from the recording.
    if (AdNetworks* ads = engine_.find_service<AdNetworks>()) {
        ads_mode_before_ = ads->mode();
        ads->set_mode(AdMode::scripted);
    }
    ads_to_restore_ = true;
    next_ad_event_ = 0;
    played_held_frames_ = 0;
    mode_ = Mode::playing;
    manager_.reset();
    level_clock_ = -1;
    ending_at_ = -1;
    pending_result_.clear();
    play_index_ = 0;
    diverged_.reset();
    played_hashes_.clear();
    real_elapsed_ = 0;
    next_second_ = 1;
    awaiting_start_ = true;
    Scenes& scenes = engine_.service<Scenes>();
    // Put back by begin_frame() on the first frame, or by app_reset() if that frame never comes.
    saved_load_frames_ = scenes.minimum_load_frames();
    // Repeats the moment at which the recorded scene came to be: either complete before the first
    // frame, or built within it. Otherwise the first frame would do different work than it did in
    // the recording.
    if (run_.built_before_first_frame) {
        if (!scenes.load_now(run_.scene)) return bad("the recorded scene did not load");
    } else {
        // Activated at the first frame's start, as the recording's background load was.
        scenes.set_minimum_load_frames(1);
        scenes.load_async(run_.scene);
    }
    return {};
}

bool Replays::play_frame() {
    if (mode_ != Mode::playing || diverged_ || play_index_ >= run_.frames.size()) return false;
    send_ad_events();
    engine_.step_frame(run_.frames[play_index_].dt);
    // Raised after the step, because latch() reads the frame at play_index_ while the step runs.
    // In a run of three frames the third call plays frame 2 and returns false, so false can also
    // mean that a frame was just played.
    ++play_index_;
    return !diverged_ && play_index_ < run_.frames.size();
}

// The events the networks delivered at this frame's start, queued again for it.
void Replays::send_ad_events() {
    AdNetworks* ads = engine_.find_service<AdNetworks>();
    if (!ads) return;
    // One pass over the whole playback: next_ad_event_ only moves forward, which relies on the
    // events standing in frame order, as recording appends them. An event that cannot be sent is
    // logged and skipped.
    for (; next_ad_event_ < run_.ad_events.size() && run_.ad_events[next_ad_event_].frame <= play_index_;
         ++next_ad_event_) {
        const ReplayAdEvent& event = run_.ad_events[next_ad_event_];
        Result<void> sent = ads->script(event.words);
        if (!sent)
            log_warning("replays: the recorded ad event at frame " + std::to_string(event.frame) +
                        " cannot be sent again: " + sent.error().message);
    }
}

void Replays::app_reset() {
    // Has to come first, as it does nothing once mode_ is idle and the run would then lose its
    // ending.
    stop_recording();
    if (mode_ == Mode::playing && awaiting_start_)
        engine_.service<Scenes>().set_minimum_load_frames(saved_load_frames_);
    if (mode_ == Mode::playing && ads_mode_before_)
        if (AdNetworks* ads = engine_.find_service<AdNetworks>()) ads->set_mode(*ads_mode_before_);
    ads_mode_before_.reset();
    ads_to_restore_ = false;
    mode_ = Mode::idle;
    awaiting_start_ = false;
    manager_.reset();
    last_seen_manager_.reset();
    best_line_manager_.reset();
    // With no earlier frame to go by, a run that starts on the next frame is recorded with a fresh
    // clock.
    clock_before_.reset();
}

RF_SERVICE(Replays, 35)

}  // namespace rf
