#include "replay/resume_service.h"

#include <chrono>
#include <cmath>
#include <map>
#include <system_error>

#include "mission/game_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/render/render.h"
#include "platform/scene/scenes.h"
#include "platform/services/input.h"
#include "platform/services/prefs_service.h"
#include "replay/ghost.h"
#include "replay/replays.h"
#include "replay/state_hash.h"

namespace rf {
namespace fs = std::filesystem;

const std::vector<std::string>& Resume::carried_prefs() {
    static const std::vector<std::string> keys = {"Music", "SFX", "BackgroundSound", Ghost::hidden_key};
    return keys;
}

Resume::Resume(Engine& engine) : Service(engine) {}

const ResumeRecord* Resume::offer() {
    Replays& replays = engine_.service<Replays>();
    if (!looked_ && replays.recording_enabled() && !replays.recording() && !replays.playing()) {
        looked_ = true;
        replays.wait_for_writes();  // a run that has just ended is renamed before anything is looked at
        offered_ = find_resumable(engine_, replays.folder());
    }
    return offered_ ? &*offered_ : nullptr;
}

bool Resume::consume() {
    std::error_code ec;
    if (fs::remove(offered_->file, ec) || !ec) return true;
    log_warning("replays: cannot remove " + offered_->file.string() + " (" + ec.message() +
                "); not resumed, so that it is never resumed twice");
    offered_.reset();
    return false;
}

bool Resume::accept() {
    if (!offered_ || accepted_) return false;
    if (!consume()) return false;
    accepted_ = true;  // the next frame resumes
    return true;
}

void Resume::decline() {
    if (!offered_ || accepted_) return;
    if (consume()) log_info("replays: " + offered_->question() + " no: the unfinished run is removed");
    offered_.reset();
}

void Resume::held_frame() {
    if (!accepted_) return;
    accepted_ = false;
    ResumeRecord record = std::move(*offered_);
    offered_.reset();
    resume(std::move(record));
}

void Resume::resume(ResumeRecord record) {
    Replays& replays = engine_.service<Replays>();
    Prefs& prefs = engine_.service<Prefs>();
    Audio& audio = engine_.service<Audio>();
    Screen& screen = engine_.service<Screen>();
    const int width = screen.width(), height = screen.height();
    const size_t seconds = record.seconds();

    // The part played back reads and writes a store in memory, started from the recorded settings
    // and the player's own audio switches: whatever it pays or unlocks was paid or unlocked before
    // the game stopped.
    std::map<std::string, int32_t> carried;
    for (const std::string& key : carried_prefs())
        if (prefs.has_key(key)) carried[key] = prefs.get_int(key);
    prefs.store().open_in_memory();
    for (const auto& [key, value] : carried) prefs.set_int(key, value);
    const float volume = audio.master_volume();
    audio.set_master_volume(0);  // nothing heard while it plays up to the second

    const auto began = std::chrono::steady_clock::now();
    Result<void> started = replays.start_playback(record.run);
    if (started)
        while (replays.played_hashes().size() < seconds && replays.play_frame()) {
        }
    const bool reached = started && replays.played_hashes().size() >= seconds && !replays.diverged_second();
    prefs.store().open(engine_.options().data_dir);
    screen.set_size(width, height);
    if (!reached) {
        audio.set_master_volume(volume);
        std::string why = "it did not start";
        if (auto second = replays.diverged_second(); second && *second > 0)
            why = "it plays back differently from second " + std::to_string(*second);
        return give_up(record, why);
    }
    resumed_ = Point{seconds, state_hash(engine_)};  // the state where the run goes on
    replays.continue_recording();

    // Nothing the stopped game held stays held, and the run pauses as the back key pauses it (no
    // ad, no sound), in a frame that takes no time. A run already paused stays paused; one already
    // won or lost goes on to its dialog.
    Input& input = engine_.service<Input>();
    input.focus(false);
    if (!Game_Manager::isPause && !Game_Manager::isComplete && !Game_Manager::isFailed) {
        input.key("escape", true);
        input.key("escape", false);
    }
    engine_.step_frame(0);
    audio.set_master_volume(volume);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    log_info(str("replays: ", record.question(), " yes: resumed at second ", seconds, " (played back in ",
                 std::lround(took * 1000), " ms)"));
}

// The record cannot be resumed after all: the game starts as it would have, at the splash.
void Resume::give_up(const ResumeRecord& record, const std::string& why) {
    log_warning("replays: " + record.file.string() + ": " + why + "; not resumed");
    engine_.reset_app();
    engine_.service<Scenes>().load_now(0);
}

void Resume::app_reset() {
    looked_ = false;
    accepted_ = false;
    offered_.reset();
    resumed_.reset();
}

// After the input in a held frame: what the player did then is taken before the app starts afresh.
RF_SERVICE(Resume, 36)

}  // namespace rf
