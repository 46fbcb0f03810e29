/*
 * Reads a replay file, steps the replay service until it has no more frames, then turns the hash
 * comparison into one output line and an exit code.
 */
#include "replay/playback.h"

#include <cstdio>

#include "platform/core/engine.h"
#include "replay/replay_file.h"
#include "replay/replays.h"
#include "replay/state_hash.h"

namespace rf {

int replay_headless(Engine& engine, const std::string& file, std::ostream& out) {
    Result<ReplayRun> run = read_replay_file(file);
    if (!run) {
        out << "replay: " << run.error().text() << '\n';
        return 2;
    }
    // Both texts are built now because the run is moved into start_playback below.
    const std::string name = run->scene == 3 ? "tutorial" : "mission " + std::to_string(run->mission);
    const std::string result = run->finished() ? run->result : "unfinished";
    Replays& replays = engine.service<Replays>();
    if (Result<void> started = replays.start_playback(std::move(run.value())); !started) {
        out << "replay: " << file << ": " << started.error().message << '\n';
        return 2;
    }
    while (replays.play_frame()) {
    }
    const ReplayRun& recorded = replays.run();
    const auto& played = replays.played_hashes();
    if (auto second = replays.diverged_second()) {
        // Seconds count from 1, so second 1 compares hashes[0]; 0 is kept for a run that did not
        // start, which has no hash to index.
        if (*second == 0) {
            out << "replay: " << file << ": diverged at the start: the recorded mission did not start\n";
        } else {
            out << "replay: " << file << ": diverged at second " << *second << " (state hash "
                << hash_text(played[*second - 1]) << ", recorded " << hash_text(recorded.hashes[*second - 1])
                << ")\n";
        }
        return 1;
    }
    // Stays empty for an unfinished run, so the summary leaves the clock time out.
    char seconds[48] = "";
    if (recorded.finished())
        std::snprintf(seconds, sizeof seconds, " (%.1f s on the mission clock)", recorded.mission_seconds);
    // Reaching this line means no divergence was reported, so the recorded count serves as the
    // matched count too.
    out << "replay: " << name << " " << result << seconds << ", " << replays.played_frames() << " frames, "
        << recorded.hashes.size() << " of " << recorded.hashes.size() << " second hashes matched; final hash "
        << (played.empty() ? "none" : hash_text(played.back())) << '\n';
    return 0;
}

}  // namespace rf
