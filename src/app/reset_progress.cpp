/*
 * Moves the progress store into a fresh subfolder of its own folder. The files are listed first;
 * then the folder lock is taken, a free name chosen and the question asked, and only after that is
 * anything created or moved. The lock is held until the function returns, so it covers the
 * question and the moves alike.
 */
#include "app/reset_progress.h"

#include <ctime>
#include <iostream>
#include <system_error>
#include <vector>

#include "app/options.h"
#include "platform/core/log.h"
#include "platform/services/preferences.h"
#include "platform/services/preferences_files.h"

namespace rf {
namespace fs = std::filesystem;

namespace {
std::string utc_stamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    // Sixteen characters and the terminator, well inside the buffer; no colons, which some file
    // systems refuse in names.
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

// A subfolder of `folder` that is not taken yet.
fs::path aside_name(const fs::path& folder) {
    const fs::path base = folder / ("reset-" + utc_stamp());
    fs::path name = base;
    std::error_code ec;
    // A second reset within the same second gets "-2", the next "-3". If the existence check
    // itself fails it yields false, which ends the loop.
    for (int n = 2; fs::exists(name, ec); ++n) name = base.string() + "-" + std::to_string(n);
    return name;
}

// The store and the journal files SQLite keeps beside it: moved together, they stay one store.
std::vector<fs::path> store_files(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::path file = folder / (std::string(Preferences::file_name) + suffix);
        if (fs::exists(file, ec)) out.push_back(file);
    }
    return out;
}
}  // namespace

int reset_progress(const fs::path& folder, const ConfirmReset& confirm) {
    const std::vector<fs::path> files = store_files(folder);
    // Nothing to move counts as success and needs neither lock nor question.
    if (files.empty()) {
        std::cout << "ringflight: no saved progress in " << folder.string() << '\n';
        return k_exit_ok;
    }
    // A game running on the folder would go on writing into the store after it was moved.
    prefs_files::FolderLock lock;
    if (!lock.acquire(folder)) {
        log_error(str("ringflight: another copy of the game is using ", folder.string(), "; close it first"));
        return k_exit_failure;
    }
    const fs::path aside = aside_name(folder);
    if (confirm && !confirm(str("Start again from the beginning? The saved progress in ", folder.string(),
                                " is moved to ", aside.string(), " (not deleted)."))) {
        std::cout << "ringflight: progress left as it is\n";
        return k_exit_failure;
    }
    std::error_code ec;
    fs::create_directory(aside, ec);
    // Each rename sets or clears ec, so after the first error the remaining files are not touched
    // and that error is the one reported.
    for (const fs::path& file : files)
        if (!ec) fs::rename(file, aside / file.filename(), ec);
    if (ec) {
        log_error(str("ringflight: cannot move the saved progress to ", aside.string(), ": ", ec.message()));
        return k_exit_failure;
    }
    std::cout << "ringflight: saved progress moved to " << aside.string() << '\n';
    return k_exit_ok;
}

}  // namespace rf
