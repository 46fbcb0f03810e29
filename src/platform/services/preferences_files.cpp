// The preference store's files, folder lock and failure kinds.
#include "platform/services/preferences_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "platform/core/log.h"

namespace rf::prefs_files {
namespace fs = std::filesystem;

namespace {
// Works on the store's files with plain POSIX calls and leaves the database's contents alone. A
// failed open is turned from its errno into a Fault, so that a caller can tell a full disk from a
// read-only or linked file. The -wal and -shm companions are found by adding their suffix to the
// store's name, and are tightened, checked and renamed along with it. The folder lock is tied to
// an open descriptor and lasts no longer than that descriptor.
constexpr mode_t private_file_mode = 0600;
constexpr mode_t private_dir_mode = 0700;

std::string utc_stamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// lstat looks at the name itself, so a link whose target is gone still counts as existing.
bool exists_any(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Makes an existing regular file owner-only without following a link.
void make_private(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0777) != private_file_mode)
        ::fchmod(fd, private_file_mode);
}

void make_private_if_present(const fs::path& path) {
    // O_NONBLOCK keeps the open from hanging should the name belong to a pipe; a link makes it
    // fail and is passed over.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    make_private(fd);
    ::close(fd);
}
}  // namespace

Fault fault_of_errno(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return Fault::full;
        case EACCES:
        case EPERM:
        case EROFS:
            return Fault::read_only;
        // This is what open reports under O_NOFOLLOW when the last part of the path is a link.
        case ELOOP:
            return Fault::symlink;
        case EISDIR:
            return Fault::damaged;  // a folder where the file belongs is no store at all
        default:
            return Fault::other;
    }
}

const char* describe(Fault fault) {
    switch (fault) {
        case Fault::none:
            return "is fine";
        case Fault::damaged:
            return "is damaged";
        case Fault::full:
            return "cannot be written: the disk is full";
        case Fault::read_only:
            return "is read-only";
        case Fault::locked:
            return "is locked by another program for now";
        case Fault::symlink:
            return "is a symbolic link, which the game does not follow";
        case Fault::other:
            return "cannot be used for now";
    }
    return "cannot be used";
}

Result<void> make_private_dirs(const fs::path& path) {
    if (path.empty()) return {};
    std::error_code ec;
    if (fs::is_directory(path, ec)) return {};
    // mkdir makes one level, so parents come first: for a/b/c with only a present, b is made, then
    // c. The root is its own parent, which ends the recursion.
    if (path.has_parent_path() && path.parent_path() != path) {
        if (Result<void> parent = make_private_dirs(path.parent_path()); !parent) return parent;
    }
    if (::mkdir(path.c_str(), private_dir_mode) != 0) {
        int error = errno;
        // Another process may have made the folder since the check above, which is fine; a file of
        // that name stays an error.
        if (error != EEXIST || !fs::is_directory(path, ec))
            return bad(str("cannot create the folder: ", std::strerror(error))).in_file(path.string());
    }
    return {};
}

Outcome prepare_private_file(const fs::path& path) {
    // Must be asked before the open, which may create the file; it only chooses the wording of the
    // error.
    const bool existed = exists_any(path);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, private_file_mode);
    if (fd < 0) {
        int error = errno;
        return {fault_of_errno(error),
                str(existed ? "cannot open it for writing: " : "cannot create it: ", std::strerror(error))};
    }
    // The mode passed to open applies to a newly created file only, so an existing one is
    // tightened here.
    make_private(fd);
    ::close(fd);
    make_private_if_present(fs::path(path.string() + "-wal"));
    make_private_if_present(fs::path(path.string() + "-shm"));
    return {};
}

fs::path symlink_among(const fs::path& file) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::path candidate = file.string() + suffix;
        struct stat info {};
        // stat would follow the link and describe its target, so S_ISLNK could not match.
        if (::lstat(candidate.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) return candidate;
    }
    return {};
}

Result<fs::path> move_aside(const fs::path& path) {
    std::string base = path.string() + ".corrupt-" + utc_stamp();
    std::string target = base;
    // A second store moved aside within the same second gets "-2", the next "-3". The names are
    // tested because rename replaces an existing file without asking.
    for (int n = 2; exists_any(target) || exists_any(target + "-wal"); ++n) target = str(base, "-", n);
    if (exists_any(path) && ::rename(path.c_str(), target.c_str()) != 0)
        return bad(std::strerror(errno)).in_file(path.string());
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string from = path.string() + suffix;
        if (exists_any(from)) ::rename(from.c_str(), (target + suffix).c_str());
    }
    return fs::path(target);
}

bool FolderLock::acquire(const fs::path& folder) {
    // fd_ holds one descriptor, so a lock held from before is given up first.
    release();
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        log_warning(str("preferences: cannot lock ", folder.string(), ": ", std::strerror(errno)));
        return true;
    }
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for its holder.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
    int error = errno;
    if (error == EWOULDBLOCK) {
        release();
        return false;
    }
    log_warning(str("preferences: cannot lock ", folder.string(), ": ", std::strerror(error)));
    return true;
}

void FolderLock::release() {
    // Closing gives up the lock; the -1 makes a repeated release harmless, as when the destructor
    // follows a failed acquire().
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace rf::prefs_files
