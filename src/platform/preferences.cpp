// Preference store on SQLite: WAL journal, one prepared upsert per write, checkpoints only at flush.
#include "platform/preferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>

#include "platform/log.h"

namespace rf {
namespace fs = std::filesystem;

namespace {

// Read and write for the owner; folders below also need the execute bit, without which they cannot
// be entered.
constexpr mode_t private_file_mode = 0600;
constexpr mode_t private_dir_mode = 0700;

// The CHECK bounds are the int32_t range and STRICT rejects values that are not integers, so
// sqlite3_column_int cannot truncate what this table holds. An existing prefs table is left as it
// is, whatever its columns.
const char* const schema_sql =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value INTEGER NOT NULL CHECK (value BETWEEN -2147483648 AND 2147483647)"
    ") STRICT, WITHOUT ROWID";
const char* const select_sql = "SELECT value FROM prefs WHERE key = ?1";
// A key that is already present has its value replaced in the same statement; excluded.value is
// the value that the insert tried to store.
const char* const upsert_sql =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";

std::string errno_text(int error) {
    return std::strerror(error);
}

// Creates every missing folder of path with mode 0700. Returns an error text, empty on success.
std::string make_private_dirs(const fs::path& path) {
    // The recursion ends at an empty path (the parent of a bare relative name), at an existing
    // folder, or at the root, which is its own parent. With just /a present, /a/b/c creates /a/b
    // and then /a/b/c.
    if (path.empty()) return {};
    std::error_code ec;
    if (fs::is_directory(path, ec)) return {};
    if (path.has_parent_path() && path.parent_path() != path) {
        std::string parent = make_private_dirs(path.parent_path());
        if (!parent.empty()) return parent;
    }
    // EEXIST is accepted because another process may create the folder between the check above and
    // this call.
    if (::mkdir(path.c_str(), private_dir_mode) != 0 && errno != EEXIST)
        return str("cannot create folder ", path.string(), ": ", errno_text(errno));
    return {};
}

// Makes an existing file owner-only; SQLite gives its -wal and -shm files the main file's mode.
void make_private_if_present(const fs::path& path) {
    struct stat info {};
    // A missing file makes stat fail and is skipped, as is anything but a regular file.
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        (info.st_mode & 0777) != private_file_mode)
        ::chmod(path.c_str(), private_file_mode);
}

// Creates the database file owner-only before SQLite opens it (SQLite would use 0644).
std::string prepare_private_file(const fs::path& path) {
    // Without O_TRUNC an existing store keeps its contents. The mode here applies to a newly
    // created file, so an older one is tightened through fchmod below. This must run while SQLite
    // does not have the file open: closing any descriptor of a file drops the process's POSIX
    // locks on it.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, private_file_mode);
    if (fd < 0) return str("cannot create it: ", errno_text(errno));
    struct stat info {};
    if (::fstat(fd, &info) == 0 && (info.st_mode & 0777) != private_file_mode)
        ::fchmod(fd, private_file_mode);
    ::close(fd);
    // These may be left over from an earlier run that ended without a clean close.
    make_private_if_present(fs::path(path.string() + "-wal"));
    make_private_if_present(fs::path(path.string() + "-shm"));
    return {};
}

// Gives eight date digits, T, six time digits and Z: 16 characters, well within the buffer.
std::string utc_stamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// Uses lstat so that a dangling symbolic link also counts as taken.
bool exists_any(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Renames path (and its -wal/-shm companions, so the pair stays readable) to a free
// "<name>.corrupt-<UTC time>" name. Returns the new path, or empty with error set.
fs::path move_aside(const fs::path& path, std::string& error) {
    std::string base = path.string() + ".corrupt-" + utc_stamp();
    std::string target = base;
    // rename would silently replace an existing target, so names are tried until one is free: a
    // second move within the same second gets "-2", the next "-3".
    for (int n = 2; exists_any(target) || exists_any(target + "-wal"); ++n) target = str(base, "-", n);
    // The main file goes first, so if its rename fails the companions have not been touched
    // either.
    if (exists_any(path) && ::rename(path.c_str(), target.c_str()) != 0) {
        error = errno_text(errno);
        return {};
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string from = path.string() + suffix;
        if (exists_any(from)) ::rename(from.c_str(), (target + suffix).c_str());
    }
    return target;
}

// Owns one prepared statement. Copying is disabled because two owners would finalize the same
// handle; finalizing null is harmless, so an empty or cleared Statement needs no special case.
class Statement {
  public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }
    int prepare(sqlite3* db, const char* sql) {
        clear();
        // The length -1 reads the SQL up to its terminator, and the persistent flag tells SQLite
        // that the statement will be kept for long. On failure stmt_ is left null.
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    }
    void clear() {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Runs a statement that answers with one row, and returns its first column as text (empty on error,
// with error set).
std::string single_text(sqlite3* db, const char* sql, std::string& error) {
    Statement stmt;
    if (stmt.prepare(db, sql) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return {};
    }
    int rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW) {
        // SQLITE_DONE means that the statement ran but gave no row; SQLite has no error message
        // for that, so one is made here.
        error = rc == SQLITE_DONE ? std::string("no answer to ") + sql : sqlite3_errmsg(db);
        return {};
    }
    const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
    // The text belongs to the statement and is copied into the returned string before stmt is
    // finalized. An SQL NULL becomes an empty string without setting error.
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

fs::path default_data_dir() {
    fs::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (xdg && *xdg == '/') {
        base = xdg;
    } else if (home && *home) {
        base = fs::path(home) / ".local" / "share";
    } else {
        log_warning("preferences: neither XDG_DATA_HOME nor HOME is set; using the current folder");
        base = fs::current_path();
    }
    fs::path dir = base / "ringflight";
    std::string error = make_private_dirs(dir);
    if (!error.empty()) log_error(str("preferences: ", error));
    return dir;
}

// Connection state behind Preferences. A null db means that nothing is open, and then both
// statements are null too; an empty path means an in-memory store.
struct Preferences::Impl {
    sqlite3* db = nullptr;
    fs::path path;
    Statement select;
    Statement upsert;
    // Whether the last failed open was a passing condition (locked, out of memory or disk space)
    // rather than a damaged file, so that a sound store is never moved aside.
    bool transient_failure = false;

    ~Impl() { close(); }

    void close() {
        // The db test matters after a failed open, when path is already set but no connection
        // exists.
        if (db && !path.empty()) checkpoint();
        release();
    }

    void release() {
        // Both statements must go first: sqlite3_close refuses with SQLITE_BUSY while any
        // statement is unfinalized, and the connection would leak.
        select.clear();
        upsert.clear();
        sqlite3_close(db);
        db = nullptr;
    }

    void checkpoint() {
        // TRUNCATE copies the whole log into the database file, syncs it and cuts the log to zero
        // length.
        int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (rc != SQLITE_OK)
            log_error(str("preferences: cannot flush ", path.string(), ": ", sqlite3_errmsg(db)));
    }

    // Opens the file (or memory when file is empty) and checks that it is a sound preference store.
    // Returns an error text, empty on success; on failure nothing stays open.
    std::string try_open(const fs::path& file) {
        // The old store is flushed and closed before path changes, so that its checkpoint and any
        // error message still refer to the old file.
        close();
        path = file;
        std::string error = file.empty() ? std::string() : prepare_private_file(file);
        if (!error.empty()) return error;
        const char* name = file.empty() ? ":memory:" : file.c_str();
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        if (sqlite3_open_v2(name, &db, flags, nullptr) != SQLITE_OK) {
            // SQLite usually hands back a connection even when opening fails. It supplies the
            // message here and still has to be closed, which release() does below.
            error = db ? sqlite3_errmsg(db) : "out of memory";
        } else {
            error = configure(!file.empty());
        }
        // The low byte is the primary result code: SQLITE_BUSY_SNAPSHOT, 517, becomes 5,
        // SQLITE_BUSY. It has to be read before release() drops the connection that holds it.
        int code = db ? sqlite3_errcode(db) & 0xff : SQLITE_OK;
        transient_failure =
            code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_NOMEM || code == SQLITE_FULL;
        if (!error.empty()) release();
        return error;
    }

    // Checks before changing anything, so that a file moved aside keeps its bytes.
    std::string configure(bool on_disk) {
        std::string error;
        if (on_disk) {
            // A sound database answers with the single row "ok"; otherwise the first row describes
            // damage.
            std::string check = single_text(db, "PRAGMA integrity_check", error);
            if (!error.empty()) return error;
            if (check != "ok") {
                // Keeps a report of several lines on one log line.
                std::replace(check.begin(), check.end(), '\n', ' ');
                return str("integrity check failed: ", check);
            }
            // The count comes back as text. A newly created file gives "0" and skips the probe,
            // since its table is made further down.
            std::string tables = single_text(
                db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", error);
            if (!error.empty()) return error;
            Statement probe;
            // Preparing is enough to test the table, as it fails when the key or value column is
            // missing; no row is read.
            if (tables != "0" && probe.prepare(db, "SELECT key, value FROM prefs") != SQLITE_OK)
                return str("not a preference store (", sqlite3_errmsg(db), ")");
            // SQLite answers with the mode now in force, which can differ from the one requested
            // without being an error, so the answer is compared.
            std::string mode = single_text(db, "PRAGMA journal_mode=WAL", error);
            if (!error.empty()) return error;
            if (mode != "wal") return str("cannot use a write-ahead log (journal mode ", mode, ")");
            // Without automatic checkpoints a write never stalls; flush() checkpoints instead.
            if (sqlite3_exec(db, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr,
                             nullptr) != SQLITE_OK)
                return sqlite3_errmsg(db);
        }
        if (sqlite3_exec(db, schema_sql, nullptr, nullptr, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
        // Preparing resolves table and column names, so the schema must exist by now. The upsert
        // also fails here if an existing table has no uniqueness constraint on key.
        if (select.prepare(db, select_sql) != SQLITE_OK || upsert.prepare(db, upsert_sql) != SQLITE_OK)
            return str("not a preference store (", sqlite3_errmsg(db), ")");
        return {};
    }

    void open_memory() {
        // The empty path selects memory. If even this fails, both statements stay null, so reads
        // give 0 and writes are dropped.
        std::string error = try_open({});
        if (!error.empty()) log_error(str("preferences: cannot start an in-memory store: ", error));
    }
};

Preferences::Preferences() : impl_(std::make_unique<Impl>()) {
    impl_->open_memory();
}

Preferences::~Preferences() = default;

bool Preferences::open(const fs::path& folder) {
    fs::path file = folder / file_name;
    std::string error = make_private_dirs(folder);
    if (error.empty()) error = impl_->try_open(file);
    if (error.empty()) return true;

    // The file stays where it is, so a later open can still use it; values set meanwhile live in
    // memory and are not merged into it.
    if (impl_->transient_failure) {
        log_error(str("preferences: cannot open ", file.string(), " for now (", error,
                      "); keeping preferences in memory only"));
        impl_->open_memory();
        return false;
    }
    // If the folder or file could not be created there is nothing to move, and control falls
    // through to the last error below.
    if (exists_any(file)) {
        std::string move_error;
        fs::path moved = move_aside(file, move_error);
        if (moved.empty()) {
            log_error(str("preferences: ", file.string(), " is unusable (", error,
                          ") and cannot be moved aside (", move_error,
                          "); keeping preferences in memory only"));
            impl_->open_memory();
            return false;
        }
        log_error(str("preferences: ", file.string(), " is unusable (", error, "); moved it to ",
                      moved.string(), " and started a fresh store"));
        // The name is free now, so this creates a new database; a second failure is not retried.
        error = impl_->try_open(file);
        if (error.empty()) return true;
    }
    log_error(str("preferences: cannot create ", file.string(), ": ", error,
                  "; keeping preferences in memory only"));
    impl_->open_memory();
    return false;
}

void Preferences::open_in_memory() {
    impl_->open_memory();
}

// Shares the select statement with has_key. An absent key, a failed read and a stored 0 all return
// 0; has_key tells a stored 0 apart.
int32_t Preferences::get_int(std::string_view key) const {
    sqlite3_stmt* stmt = impl_->select.get();
    if (!stmt) return 0;
    // Binding to a statement that has been stepped but not reset is an error.
    sqlite3_reset(stmt);
    // The view need not end in a null character, so its length is passed. SQLITE_STATIC makes
    // SQLite use the caller's bytes without a copy, which holds because the key outlives the step
    // and each call binds anew before stepping.
    sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(stmt);
    int32_t value = rc == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        log_error(str("preferences: cannot read \"", key, "\": ", sqlite3_errmsg(impl_->db)));
    // Ends the read transaction; a select left on its row would keep a checkpoint from completing.
    sqlite3_reset(stmt);
    return value;
}

bool Preferences::has_key(std::string_view key) const {
    sqlite3_stmt* stmt = impl_->select.get();
    if (!stmt) return false;
    sqlite3_reset(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        log_error(str("preferences: cannot read \"", key, "\": ", sqlite3_errmsg(impl_->db)));
    sqlite3_reset(stmt);
    // rc was saved before the reset, so it still tells whether a row was found.
    return rc == SQLITE_ROW;
}

// With no surrounding transaction, each call commits by itself. A failed write is logged and
// leaves the earlier value in place.
void Preferences::set_int(std::string_view key, int32_t value) {
    sqlite3_stmt* stmt = impl_->upsert.get();
    if (!stmt) return;
    sqlite3_reset(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(stmt, 2, value);
    if (sqlite3_step(stmt) != SQLITE_DONE)
        log_error(str("preferences: cannot write \"", key, "\" = ", value, ": ", sqlite3_errmsg(impl_->db)));
    sqlite3_reset(stmt);
}

void Preferences::flush() {
    if (impl_->db && !impl_->path.empty()) impl_->checkpoint();
}

const fs::path& Preferences::path() const {
    // The reference is to the live member, so its contents change with the next open; copy it to
    // keep the old path.
    return impl_->path;
}

}  // namespace rf
