// The console's view of resuming: `resume` answers what the splash offers and where the last
// resume reached ({"offer": "Resume mission 3?", "second": 12, "hash": "..."}, null when none).
#include "platform/console/console_commands.h"
#include "platform/core/engine.h"
#include "replay/resume_service.h"
#include "replay/state_hash.h"

namespace rf {
namespace {

ConsoleReply resume(Engine& engine, const std::vector<std::string>& args) {
    if (!args.empty()) return ConsoleReply::fail("usage: resume");
    const Resume& service = engine.service<Resume>();
    Json state = {{"offer", nullptr}, {"second", nullptr}, {"hash", nullptr}};
    if (const ResumeRecord* record = service.offered()) state["offer"] = record->question();
    if (auto point = service.resumed()) {
        state["second"] = point->second;
        state["hash"] = hash_text(point->hash);
    }
    return ConsoleReply::with(std::move(state));
}

}  // namespace

RF_CONSOLE_COMMAND("resume", "resume: what the splash offers to resume, and where the last resume reached",
                   resume)

}  // namespace rf
