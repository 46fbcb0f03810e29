// Shortcuts that put the current run into a state a player would need minutes to reach: the
// mission clock at one second, a crash, an empty tank, a completed
// mission, the aircraft past the sea's edge. Each works through the game's own paths (the clock the manager
// counts down, a real contact with the ground, the fuel tick, the completion flag the level layout sets), so
// what follows is what the game does. The console's `run` command and the explorer use them.
#pragma once
#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/core/result.h"

namespace rf {

class Engine;

enum class RunShortcut { clock, crash, empty_tank, complete, sea_edge };
inline constexpr RunShortcut k_run_shortcuts[] = {RunShortcut::clock, RunShortcut::crash,
                                                  RunShortcut::empty_tank, RunShortcut::complete,
                                                  RunShortcut::sea_edge};

// The command word of a shortcut ("clock", "crash", "empty-tank", "complete", "sea-edge").
const char* shortcut_name(RunShortcut s);
// Whether the shortcut applies to the scene as it is now (a mission or an objective level is
// running, and the shortcut would change something).
bool shortcut_applies(Engine& engine, RunShortcut s);
// Applies it, or says what the scene lacks for it.
Result<void> apply_shortcut(Engine& engine, RunShortcut s);

// The sea's surface (the object tagged "Water" with a box): its centre and half its width.
struct SeaSurface {
    Vec3 centre;
    float half = 0;
};
std::optional<SeaSurface> sea_surface(Engine& engine);

}  // namespace rf
