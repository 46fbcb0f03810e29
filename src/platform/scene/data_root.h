// Where the game's read-only data (scenes/, config/, fonts/) lives, found once per process.
#pragma once
#include <filesystem>
#include <string>

namespace rf {

// The environment variable that names the data folder when --data-root does not.
inline constexpr const char* k_data_root_env = "RINGFLIGHT_DATA_ROOT";

// The first of: the folder given to set_data_root(), $RINGFLIGHT_DATA_ROOT, ../share/ringflight
// beside the executable (an installed game), and the source tree for an executable inside the
// build tree it was built in. Empty when none holds scenes/build.json.
const std::filesystem::path& data_root();
// Fixes the data folder for this process (before the first data_root()); empty keeps the search.
void set_data_root(const std::filesystem::path& root);
// The places data_root() looked at, for an error message.
std::string data_root_candidates();

// A file under the data root, or `fallback` when the data root has no such file.
std::filesystem::path data_file(const std::filesystem::path& relative,
                                const std::filesystem::path& fallback = {});

// DejaVu Sans (regular or bold): fonts/ of the data root, else the system's copy.
std::string dejavu_font_path(bool bold);

}  // namespace rf
