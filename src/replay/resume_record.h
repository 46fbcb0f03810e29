// The unfinished run a killed game left in the data folder (replays/current.rfreplay), and whether
// it can be resumed: only a run of this program version, flown on the same mission table, whole
// up to at least one second and not yet paid for.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "replay/replay_run.h"

namespace rf {

class Engine;

// What a run of a scene is flown on: its scene file and the mission files (scenes/missions).
struct MissionTable {
    std::filesystem::path root;  // the scene root
    std::string scene_file;      // relative to it; empty for a build index outside the table
};
MissionTable mission_table(Engine& engine, int scene);
// The table's files as one 16-digit hexadecimal hash; reads them, so it may run on any thread.
// A record flown on another table is not resumed (its layouts would differ).
std::string mission_table_fingerprint(const MissionTable& table);

struct ResumeRecord {
    ReplayRun run;
    std::filesystem::path file;
    // "Resume mission N?" ("Resume the tutorial?")
    std::string question() const;
    // The last whole second recorded: the run resumes there.
    size_t seconds() const { return run.hashes.size(); }
};

// The record to offer, if any. A record that cannot be resumed is removed with one line saying why;
// a finished run whose renaming the kill cut off becomes last.rfreplay, as it would have.
std::optional<ResumeRecord> find_resumable(Engine& engine, const std::filesystem::path& replays_folder);

}  // namespace rf
