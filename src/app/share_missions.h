// The command line's share codes: --export-mission prints a mission file's code, --import-mission
// saves a pasted code as a mission file in the data folder's missions/.
#pragma once
#include <optional>

#include "app/options.h"

namespace rf {

// The exit code when either option was given, else nothing.
std::optional<int> run_share_codes(const AppOptions& options);

}  // namespace rf
