// The console's `replay last`: ends the run being recorded, plays the data folder's last run
// again from its start (as `--replay FILE --headless` does) and says whether every second's state
// came out the same.
#include "platform/console/console_commands.h"
#include "platform/core/engine.h"
#include "replay/replay_file.h"
#include "replay/replays.h"

namespace rf {
namespace {

ConsoleReply replay_last(Engine& engine, const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0] != "last") return ConsoleReply::fail("usage: replay last");
    Replays& replays = engine.service<Replays>();
    if (!replays.recording_enabled())
        return ConsoleReply::fail("replay: nothing is recorded without a data folder");
    replays.stop_recording();
    replays.wait_for_writes();
    Result<ReplayRun> run = read_replay_file((replays.folder() / "last.rfreplay").string());
    if (!run) return ConsoleReply::fail(run.error());
    const ReplayRun recorded = *run;
    if (Result<void> started = replays.start_playback(std::move(run.value())); !started)
        return ConsoleReply::fail(started.error());
    while (replays.play_frame()) {
    }
    const auto diverged = replays.diverged_second();
    return ConsoleReply::with(Json{{"result", recorded.finished() ? recorded.result : "unfinished"},
                                   {"frames", replays.played_frames()},
                                   {"held_frames", replays.played_held_frames()},
                                   {"ad_events", recorded.ad_events.size()},
                                   {"seconds", recorded.hashes.size()},
                                   {"diverged_at", diverged ? Json(*diverged) : Json(nullptr)},
                                   {"same_hashes", replays.played_hashes() == recorded.hashes}});
}

}  // namespace

RF_CONSOLE_COMMAND("replay", "replay last: plays the last recorded run again and compares its state hashes",
                   replay_last)

}  // namespace rf
