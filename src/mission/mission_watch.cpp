/*
 * Polls a mission file's time and size and rebuilds the level's children when either changes.
 * on_start() takes the baseline stamp, on_frame() compares against it, and reload() parses the
 * file and swaps the objects. New children are built beside the old ones, which go only once the
 * build has succeeded.
 */
#include "mission/mission_watch.h"

#include <filesystem>

#include "mission/mission_file.h"
#include "mission/mission_layout.h"
#include "platform/core/codec.h"
#include "platform/render/render.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scenes.h"

namespace rf {
namespace {
constexpr double k_check_every = 0.25;  // real seconds
}

// The error_code overloads keep a missing file from throwing. Its size becomes the largest value,
// so a deletion shows up as one change and then compares equal.
MissionWatch::Stamp MissionWatch::stamp() const {
    namespace fs = std::filesystem;
    const fs::path path = fs::path(engine().service<Scenes>().root()) / file;
    std::error_code ec;
    Stamp s;
    s.written = int64_t(fs::last_write_time(path, ec).time_since_epoch().count());
    s.size = fs::file_size(path, ec);
    if (ec) s.size = uintmax_t(-1);
    return s;
}

void MissionWatch::on_start() {
    if (engine().options().watch) seen_ = stamp();
}

void MissionWatch::on_frame() {
    if (!engine().options().watch) return;
    const double now = engine().clock().realtime_since_startup();
    if (now < next_check_) return;
    next_check_ = now + k_check_every;
    const Stamp s = stamp();
    if (s == seen_) return;
    // Stored before the reload, so a broken file is tried once per edit and not at every check.
    seen_ = s;
    reload();
}

// Clears the notice only if this component put one up.
void MissionWatch::on_destroy() {
    if (showing_) show("");
}

void MissionWatch::show(const std::string& line) {
    if (Renderer* renderer = engine().find_service<Renderer>()) renderer->set_notice(line);
    showing_ = !line.empty();
}

bool MissionWatch::reload() {
    Scenes& scenes = engine().service<Scenes>();
    Result<Mission> m = read_mission_file(scenes.root() + "/" + file, file);
    std::vector<SceneProblem> problems;
    std::optional<SceneDesc> desc;
    if (m) {
        // Only the children are taken, because the level object itself already exists: it is the
        // one this component sits on.
        const Json layout = mission_layout(*m, number);
        desc = parse_scene_text(scenes.root(), file, Json{{"objects", layout["children"]}}.dump(), problems);
    }
    // Listed before instantiating, since the new objects join the same parent and could not be
    // told apart afterwards.
    std::vector<Ref<SceneObject>> old;
    for (auto& child : object().children()) old.emplace_back(child.get());
    engine().begin_batch();
    const bool built =
        m && desc && problems.empty() && scenes.instantiate(*desc, problems, nullptr, &object());
    engine().end_batch();
    if (built)
        for (auto& ref : old) engine().destroy(ref.get());
    if (!built) {
        // The read error comes first, then the first scene problem, then just the file name if
        // neither gave a reason.
        const std::string line = !m ? m.error().text() : !problems.empty() ? problems.front().text() : file;
        log_warning("missions: " + line + " (the last good layout stays)");
        show(line);
        return false;
    }
    log_info("missions: " + file + " reloaded");
    show("");
    return true;
}

void MissionWatch::bind(TypeBuilder<MissionWatch>& t) {
    t.field("file", &MissionWatch::file).field("number", &MissionWatch::number);
}
RF_COMPONENT(MissionWatch)

}  // namespace rf
