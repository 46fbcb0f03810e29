// What ringflight does before its engine starts: --help, --version, finding the game's data and
// --reset-progress.
#pragma once
#include <optional>

#include "app/options.h"

namespace rf {

class Engine;

// An exit code when the process is done before the engine starts; nothing to go on.
std::optional<int> run_before_engine(const AppOptions& options);
// Whether --scene names a scene of the build table; says what was expected when it does not.
bool scene_choice_ok(Engine& engine, const AppOptions& options);

}  // namespace rf
