#include "replay/resume_record.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/core/engine.h"
#include "platform/scene/scenes.h"
#include "platform/services/prefs_service.h"
#include "replay/replay_file.h"
#include "replay/replays.h"
#include "replay/state_hash.h"

namespace rf {
namespace fs = std::filesystem;

namespace {
void fnv(uint64_t& h, std::string_view bytes) {
    for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
}

void fnv_file(uint64_t& h, const fs::path& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The name and length keep a file moved from one place to another from hashing the same.
    fnv(h, name);
    fnv(h, std::to_string(in ? bytes.size() : size_t(-1)));
    fnv(h, bytes);
}
}  // namespace

MissionTable mission_table(Engine& engine, int scene) {
    const Scenes& scenes = engine.service<Scenes>();
    MissionTable table{scenes.root(), {}};
    if (scene >= 0 && size_t(scene) < scenes.build_table().size())
        table.scene_file = scenes.build_table()[size_t(scene)];
    return table;
}

std::string mission_table_fingerprint(const MissionTable& table) {
    uint64_t h = 0xcbf29ce484222325ull;
    if (!table.scene_file.empty()) fnv_file(h, table.root / table.scene_file, table.scene_file);
    std::vector<fs::path> missions;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(table.root / "scenes" / "missions", ec))
        if (entry.path().extension() == ".json") missions.push_back(entry.path());
    std::sort(missions.begin(), missions.end());
    for (const fs::path& file : missions) fnv_file(h, file, file.filename().string());
    return hash_text(h);
}

std::string ResumeRecord::question() const {
    if (run.scene == 3) return "Resume the tutorial?";
    return "Resume mission " + std::to_string(run.mission) + "?";
}

std::optional<ResumeRecord> find_resumable(Engine& engine, const fs::path& replays_folder) {
    const fs::path file = replays_folder / "current.rfreplay";
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    auto drop = [&](const std::string& why) -> std::optional<ResumeRecord> {
        std::string line = "replays: " + file.string() + ": " + why + "; not resumed";
        if (!fs::remove(file, ec) && ec) line += " (and it cannot be removed: " + ec.message() + ")";
        log_warning(line);
        return std::nullopt;
    };
    Result<ReplayRun> read = read_replay_file(file.string());
    if (!read) return drop(read.error().message);
    ReplayRun& run = read.value();
    if (run.finished()) {
        // Killed between writing the run's end and renaming it: it is the last run, not one to resume.
        fs::rename(file, replays_folder / "last.rfreplay", ec);
        if (ec) return drop("the run had ended");
        return std::nullopt;
    }
    if (run.program != Replays::program())
        return drop("recorded by version " + run.program + ", this is " + Replays::program());
    if (run.missions != mission_table_fingerprint(mission_table(engine, run.scene)))
        return drop("flown on another mission table");
    if (run.hashes.empty()) return drop("shorter than a second");
    // A mission pays at most once, at its completion, and nothing else changes "Cash" while it
    // is flown: more cash than at its start means the run was completed and paid before the kill.
    const auto start = run.prefs.find("Cash");
    const int32_t cash_then = start == run.prefs.end() ? 0 : start->second;
    const int32_t cash_now = engine.service<Prefs>().get_int("Cash");
    if (cash_now > cash_then) return drop("completed and paid before the game stopped");
    if (cash_now < cash_then) return drop("the saved progress changed since it was flown");
    return ResumeRecord{std::move(run), file};
}

}  // namespace rf
