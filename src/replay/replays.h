// Records every mission and tutorial run at the input latch (each frame's raw input and time
// step), hashes the state once a second, and keeps the files in the data folder's "replays"
// folder: "current.rfreplay" grows once a second while a run is flown, "last.rfreplay" is the
// last run and "best-N.rfreplay" the fastest completed run of mission N ("best-tutorial").
// Plays a recording back through the same latch and checks every second's hash.
#pragma once
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/handle.h"
#include "platform/core/result.h"
#include "platform/core/service.h"
#include "platform/core/time.h"
#include "platform/services/input_events.h"
#include "replay/ghost.h"
#include "replay/replay_file.h"
#include "replay/replay_run.h"
#include "replay/replay_writer.h"

namespace rf {

class Component;
enum class AdMode;

class Replays : public Service, public InputTap {
  public:
    // Stored settings a run reads; they start a replay as they started the run.
    static const std::vector<std::string>& recorded_prefs();
    // The program version a recording names.
    static std::string program();

    explicit Replays(Engine& engine);
    ~Replays() override;

    // Recording is on when the engine keeps its store in a folder.
    bool recording_enabled() const { return !folder_.empty(); }
    bool recording() const { return mode_ == Mode::recording; }
    // The run being recorded, or the last one recorded in this process.
    const ReplayRun& run() const { return run_; }
    std::filesystem::path folder() const { return folder_; }
    // Ends the run being recorded, if any: kept as it is ("left" unless it already ended).
    void stop_recording();
    // Waits until every file written so far is on disk.
    void wait_for_writes();

    // Playback: starts the app afresh as the run started; then each step_frame() plays one frame.
    Result<void> start_playback(ReplayRun run);
    bool playing() const { return mode_ == Mode::playing; }
    size_t played_frames() const { return play_index_; }
    // Of them, those a full-screen ad held.
    size_t played_held_frames() const { return played_held_frames_; }
    // Steps the engine by the next recorded frame; false when the run is over or diverged.
    bool play_frame();
    // Set when a second's hash differed: the first such second, counted from 1.
    std::optional<size_t> diverged_second() const { return diverged_; }
    // The hashes the playback found, second by second.
    const std::vector<uint64_t>& played_hashes() const { return played_hashes_; }
    // Resuming: the run played back so far is recorded on from the next frame, in a file written
    // anew with what was played (the frames, hashes and poses recorded after this point are gone).
    void continue_recording();

    // The front end can show the replay viewer (a window): the dialogs' Replay button shows.
    void set_viewer_available(bool on) { viewer_available_ = on; }
    bool viewer_available() const { return viewer_available_; }
    // The Replay button: ends the recording (written as it is) and asks for it in the viewer.
    void request_viewer();
    // The run the viewer was asked for, once.
    std::optional<ReplayRun> take_viewer_request();

    // The ghost of the best run while a run is flown (see Ghost::hidden_key).
    const Ghost& ghost() const { return ghost_; }
    // What the completion shows about the best run ("" before a completion).
    const std::string& best_line() const { return best_line_; }

    void latch(InputEvents& events) override;
    void begin_frame() override;
    // A frame under a full-screen ad: recorded too (its real time counts, its input is latched).
    void held_frame() override;
    void end_frame() override;
    void end_gui() override;
    void app_reset() override;

  private:
    // The best run of the mission, read by the writer's thread when a run starts.
    struct Best {
        std::mutex mutex;
        bool ready = false;
        std::optional<ReplayRun> run;
    };
    void take_best();
    void note_completion();
    enum class Mode { idle, recording, playing };
    void start_recording();
    void begin_file();
    void note_ending();
    void finish_recording(const std::string& result);
    void write_progress();
    void tick_seconds();
    void sample_poses();
    void restore_statics(const Json& statics);
    void log_write_problems();
    void send_ad_events();

    std::filesystem::path folder_;
    std::unique_ptr<ReplayWriter> writer_;
    Mode mode_ = Mode::idle;
    ReplayRun run_;
    ReplayFrame latched_;
    Vec2 mouse_before_{0};
    std::optional<Clock> clock_before_;  // the clock as the last frame left it
    Ref<Component> manager_;             // the Game_Manager of the run
    Ref<Component> last_seen_manager_;
    Ref<Component> built_at_latch_;  // the Game_Manager that was there before the frame started
    double real_elapsed_ = 0;
    size_t next_second_ = 1;
    ReplayWritten written_;
    double start_game_time_ = 0;
    float level_clock_ = -1;  // the mission clock when the level started
    double ending_at_ = -1;   // real seconds into the run when it ends
    std::string pending_result_;
    std::shared_ptr<std::atomic<bool>> write_failed_;
    std::shared_ptr<Best> best_;
    bool viewer_available_ = false;
    bool viewer_requested_ = false;
    std::optional<double> best_seconds_;
    Ghost ghost_;
    std::string best_line_;
    Ref<Component> best_line_manager_;  // the line shows while this run's scene lasts

    size_t play_index_ = 0;
    size_t next_ad_event_ = 0;
    size_t played_held_frames_ = 0;
    bool ads_to_restore_ = false;            // the run's ad state, once the first frame has built the scene
    std::optional<AdMode> ads_mode_before_;  // the networks' mode outside playback
    bool awaiting_start_ = false;
    int saved_load_frames_ = 0;
    std::optional<size_t> diverged_;
    std::vector<uint64_t> played_hashes_;
};

}  // namespace rf
