/*
 * Finds the folder of read-only data by trying candidate folders in order of preference and
 * keeping the first that holds scenes/build.json. The answer is made absolute and cached for the
 * process, even when it is empty. An explicit choice is stored in a static that the search reads,
 * so it has to be made before the first lookup. File lookups join a relative path to the cached
 * root and turn to their fallback when nothing is there.
 */
#include "platform/scene/data_root.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

namespace rf {
namespace fs = std::filesystem;

namespace {
std::optional<fs::path>& chosen() {
    static std::optional<fs::path> root;
    return root;
}

fs::path executable_dir() {
    std::error_code ec;
    // The link leads to the running program on Linux. On failure the path is empty, which drops
    // the candidates that depend on it.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

bool inside(const fs::path& dir, const fs::path& folder) {
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(dir, ec), b = fs::weakly_canonical(folder, ec);
    // Compares whole path parts, so /a/build2 does not count as inside /a/build although the text
    // begins the same.
    auto [end, _] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return !ec && end == b.end();
}

// Candidates in order. An explicit choice is the only candidate: a wrong one must not be masked.
std::vector<fs::path> candidates() {
    if (chosen() && !chosen()->empty()) return {*chosen()};
    if (const char* env = std::getenv(k_data_root_env); env && *env) return {fs::path(env)};
    std::vector<fs::path> out;
    const fs::path exe = executable_dir();
    // An executable in /usr/bin gives /usr/share/ringflight.
    if (!exe.empty()) out.push_back(exe.parent_path() / "share" / "ringflight");
    // The build tree has no data of its own: its executables read the source tree's.
    if (!exe.empty() && inside(exe, RF_BINARY_DIR)) out.push_back(RF_SOURCE_DIR);
    return out;
}

bool holds_data(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "scenes" / "build.json", ec);
}
}  // namespace

void set_data_root(const fs::path& root) {
    chosen() = root;
}

const fs::path& data_root() {
    static std::once_flag once;
    static fs::path root;
    std::call_once(once, [] {
        for (const fs::path& dir : candidates())
            if (holds_data(dir)) {
                // An absolute path keeps its meaning if the working directory changes later.
                root = fs::absolute(dir).lexically_normal();
                return;
            }
    });
    return root;
}

std::string data_root_candidates() {
    std::string out;
    for (const fs::path& dir : candidates()) out += (out.empty() ? "" : ", ") + dir.string();
    return out.empty() ? "(no executable path)" : out;
}

fs::path data_file(const fs::path& relative, const fs::path& fallback) {
    std::error_code ec;
    const fs::path path = data_root() / relative;
    // With an empty root the joined path would be looked up from the working directory, so that
    // case goes straight to the fallback.
    if (!data_root().empty() && fs::exists(path, ec)) return path;
    return fallback.empty() ? path : fallback;
}

std::string dejavu_font_path(bool bold) {
    const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    return data_file(fs::path("fonts") / name, fs::path("/usr/share/fonts/truetype/dejavu") / name).string();
}

}  // namespace rf
