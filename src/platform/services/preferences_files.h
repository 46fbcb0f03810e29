// The preference store's files: its private folder and file, the folder lock, the symbolic-link
// check, moving a damaged store aside, and what kind of failure an error is.
#pragma once
#include <filesystem>
#include <string>

#include "platform/core/result.h"

namespace rf::prefs_files {

// Why a store could not be opened or written. Only `damaged` allows moving the store aside.
enum class Fault { none, damaged, full, read_only, locked, symlink, other };

struct Outcome {
    Fault fault = Fault::none;
    std::string error;
    explicit operator bool() const { return fault == Fault::none; }
};

// What the error number of a failed file operation says.
Fault fault_of_errno(int error);
// The words for one log line: "<file> <words> (<error>)".
const char* describe(Fault fault);

// Creates every missing folder of path with mode 0700; the failure names the folder it stopped at.
Result<void> make_private_dirs(const std::filesystem::path& path);

// Creates the database file owner-only before SQLite opens it (SQLite would use 0644) and makes an
// existing one and its -wal and -shm companions owner-only. Follows no symbolic link.
Outcome prepare_private_file(const std::filesystem::path& path);

// The first of the store file and its -wal and -shm companions that is a symbolic link, else empty.
std::filesystem::path symlink_among(const std::filesystem::path& file);

// Renames path (and its -wal/-shm companions, so the pair stays readable) to a free
// "<name>.corrupt-<UTC time>" name. Returns the new path.
Result<std::filesystem::path> move_aside(const std::filesystem::path& path);

// An advisory lock on a folder (flock): the kernel drops it when the process dies, so a killed
// game never leaves its folder locked.
class FolderLock {
  public:
    FolderLock() = default;
    ~FolderLock() { release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False only when another open of the folder holds the lock. A file system without locks is
    // logged and counts as locked by us.
    bool acquire(const std::filesystem::path& folder);
    void release();

  private:
    int fd_ = -1;
};

}  // namespace rf::prefs_files
