// Preference store on SQLite: WAL journal, one prepared upsert per write, checkpoints at flush and
// in the background; writes that do not take are kept in memory and written again later.
#include "platform/services/preferences.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "platform/core/log.h"
#include "platform/services/preferences_checkpointer.h"
#include "platform/services/preferences_files.h"

namespace rf {
namespace fs = std::filesystem;
using prefs_files::Fault;
using prefs_files::Outcome;

namespace {

// A store busy in another connection is retried this long before the write counts as failed.
constexpr int busy_timeout_ms = 100;

const char* const schema_sql =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value INTEGER NOT NULL CHECK (value BETWEEN -2147483648 AND 2147483647)"
    ") STRICT, WITHOUT ROWID";
const char* const select_sql = "SELECT value FROM prefs WHERE key = ?1";
const char* const upsert_sql =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// What the connection's last error says about the store.
Outcome outcome_of(sqlite3* db) {
    if (!db) return {Fault::other, "out of memory"};
    const int code = sqlite3_extended_errcode(db);
    const int system = sqlite3_system_errno(db);
    Fault fault = Fault::other;
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            fault = Fault::damaged;
            break;
        case SQLITE_FULL:
            fault = Fault::full;
            break;
        case SQLITE_READONLY:
        case SQLITE_PERM:
            fault = Fault::read_only;
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            fault = Fault::locked;
            break;
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
            fault = code == SQLITE_CANTOPEN_SYMLINK ? Fault::symlink : prefs_files::fault_of_errno(system);
            // An I/O error proves nothing about the file's contents.
            if (fault == Fault::damaged) fault = Fault::other;
            break;
        default:
            break;
    }
    return {fault, sqlite3_errmsg(db)};
}

class Statement {
  public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }
    int prepare(sqlite3* db, const char* sql) {
        clear();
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
std::string single_text(sqlite3* db, const char* sql, Outcome& error) {
    Statement stmt;
    if (stmt.prepare(db, sql) != SQLITE_OK) {
        error = outcome_of(db);
        return {};
    }
    int rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW) {
        error =
            rc == SQLITE_DONE ? Outcome{Fault::other, std::string("no answer to ") + sql} : outcome_of(db);
        return {};
    }
    const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
    return text ? reinterpret_cast<const char*>(text) : "";
}

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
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
    if (Result<void> made = prefs_files::make_private_dirs(dir); !made)
        log_error("preferences: " + made.error().text());
    return dir;
}

struct Preferences::Impl {
    // memory: by choice; file: writes reach the file; read_only: the file is read, writes stay in
    // memory; detached: no usable file, everything in memory.
    enum class Mode { memory, file, read_only, detached };

    sqlite3* db = nullptr;
    fs::path path;
    Mode mode = Mode::detached;
    int64_t page_size = 4096;
    Statement select;
    Statement upsert;
    // Values written that are not in the store yet; reads look here first.
    std::map<std::string, int32_t, std::less<>> unsaved;
    bool folder_in_use = false;
    bool retry_failed = false;  // said once until a retry succeeds
    prefs_files::FolderLock lock;
    std::unique_ptr<Checkpointer> checkpointer;

    ~Impl() { close(); }

    void close() {
        checkpointer.reset();
        // A last try for values kept in memory: the app may be quitting.
        if (mode == Mode::file) {
            write_unsaved();
            checkpoint();
        }
        release();
        lock.release();
        unsaved.clear();
        folder_in_use = false;
        retry_failed = false;
        mode = Mode::detached;
        path.clear();
    }

    void release() {
        checkpointer.reset();
        select.clear();
        upsert.clear();
        sqlite3_close(db);
        db = nullptr;
    }

    bool checkpoint() {
        std::unique_lock<std::mutex> no_pass;
        if (checkpointer) no_pass = checkpointer->hold();
        int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (rc == SQLITE_OK) return true;
        log_error(str("preferences: cannot flush ", path.string(), ": ", sqlite3_errmsg(db)));
        return false;
    }

    static int on_commit(void* self, sqlite3*, const char*, int log_pages) {
        auto* impl = static_cast<Impl*>(self);
        if (impl->checkpointer && log_pages * impl->page_size >= log_limit_bytes)
            impl->checkpointer->request();
        return SQLITE_OK;
    }

    // Opens the file (or memory when file is empty) and checks that it is a sound preference store.
    // On failure nothing stays open.
    Outcome try_open(const fs::path& file, bool read_only) {
        release();
        Outcome result;
        if (!file.empty() && !read_only) result = prefs_files::prepare_private_file(file);
        if (!result) return result;
        const char* name = file.empty() ? ":memory:" : file.c_str();
        int flags = (read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                    SQLITE_OPEN_NOFOLLOW;
        if (sqlite3_open_v2(name, &db, flags, nullptr) != SQLITE_OK)
            result = outcome_of(db);
        else
            result = configure(!file.empty(), read_only);
        if (!result) release();
        return result;
    }

    // Checks before changing anything, so that a file moved aside keeps its bytes.
    Outcome configure(bool on_disk, bool read_only) {
        Outcome error;
        bool fresh = false;
        sqlite3_busy_timeout(db, busy_timeout_ms);
        if (on_disk) {
            // SQLite falls back to reading a file it may not write.
            if (!read_only && sqlite3_db_readonly(db, "main") == 1)
                return {Fault::read_only, "the file cannot be written"};
            std::string check = single_text(db, "PRAGMA integrity_check", error);
            if (!error) return error;
            if (check != "ok") {
                std::replace(check.begin(), check.end(), '\n', ' ');
                return {Fault::damaged, str("integrity check failed: ", check)};
            }
            std::string tables = single_text(
                db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", error);
            if (!error) return error;
            Statement probe;
            if (tables != "0" && probe.prepare(db, "SELECT key, value FROM prefs") != SQLITE_OK)
                return {Fault::damaged, str("not a preference store (", sqlite3_errmsg(db), ")")};
            if (read_only) {
                // A store that never got its table reads as empty.
                if (tables != "0" && select.prepare(db, select_sql) != SQLITE_OK) return outcome_of(db);
                return {};
            }
            // A brand-new store holds nothing to lose: it is set up without syncs, which spares a first
            // launch six disk flushes (a torn header is moved aside as damaged next time).
            std::string pages = single_text(db, "PRAGMA page_count", error);
            if (!error) return error;
            fresh = pages == "0";
            if (fresh && !exec(db, "PRAGMA synchronous=OFF")) return outcome_of(db);
            std::string mode = single_text(db, "PRAGMA journal_mode=WAL", error);
            if (!error) return error;
            if (mode != "wal")
                return {Fault::other, str("cannot use a write-ahead log (journal mode ", mode, ")")};
            // Checkpoints run at flush and on the background thread, never inside a write.
            const std::string settings =
                str("PRAGMA synchronous=", fresh ? "OFF" : "NORMAL", "; PRAGMA wal_autocheckpoint=0; ",
                    "PRAGMA journal_size_limit=", log_limit_bytes);
            if (!exec(db, settings.c_str())) return outcome_of(db);
            std::string page = single_text(db, "PRAGMA page_size", error);
            if (!error) return error;
            page_size = std::max(512, std::atoi(page.c_str()));
        }
        if (!exec(db, schema_sql)) return outcome_of(db);
        if (fresh && !exec(db, "PRAGMA synchronous=NORMAL")) return outcome_of(db);
        if (select.prepare(db, select_sql) != SQLITE_OK || upsert.prepare(db, upsert_sql) != SQLITE_OK)
            return {Fault::damaged, str("not a preference store (", sqlite3_errmsg(db), ")")};
        return {};
    }

    void open_memory() {
        close();
        Outcome result = try_open({}, false);
        if (result)
            mode = Mode::memory;
        else
            log_error(str("preferences: cannot start an in-memory store: ", result.error));
    }

    // Keeps the store detached (everything in memory) after saying why in one line.
    bool detach(const std::string& line) {
        log_error(line);
        release();
        mode = Mode::detached;
        return false;
    }

    bool open(const fs::path& folder) {
        close();
        const fs::path file = folder / file_name;
        path = file;
        if (Result<void> made = prefs_files::make_private_dirs(folder); !made)
            return detach(str("preferences: ", made.error().text(), "; keeping preferences in memory only"));
        if (!lock.acquire(folder)) {
            // The caller says this in its own words: a second copy of the game must not start.
            folder_in_use = true;
            return false;
        }
        if (fs::path link = prefs_files::symlink_among(file); !link.empty())
            return detach(str("preferences: ", link.string(), " ", prefs_files::describe(Fault::symlink),
                              "; left it untouched, keeping preferences in memory only"));
        Outcome result = try_open(file, false);
        if (result.fault == Fault::damaged) {
            Result<fs::path> moved = prefs_files::move_aside(file);
            if (!moved)
                return detach(str("preferences: ", file.string(), " is unusable (", result.error,
                                  ") and cannot be moved aside (", moved.error().message,
                                  "); keeping preferences in memory only"));
            log_error(str("preferences: ", file.string(), " is unusable (", result.error, "); moved it to ",
                          moved->string(), " and started a fresh store"));
            result = try_open(file, false);
        }
        if (result) {
            mode = Mode::file;
            checkpointer = std::make_unique<Checkpointer>(file);
            sqlite3_wal_hook(db, on_commit, this);
            return true;
        }
        const std::string what = str("preferences: ", file.string(), " ", prefs_files::describe(result.fault),
                                     " (", result.error, ")");
        // Progress still shows when only writing is impossible.
        if (result.fault == Fault::read_only || result.fault == Fault::full) {
            if (try_open(file, true)) {
                mode = Mode::read_only;
                log_error(str(what, "; reading it, keeping new values in memory only"));
                return false;
            }
        }
        return detach(str(what, "; left it untouched, keeping preferences in memory only"));
    }

    bool write_one(std::string_view key, int32_t value) {
        sqlite3_stmt* stmt = upsert.get();
        if (!stmt) return false;
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(stmt, 2, value);
        bool ok = sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_reset(stmt);
        return ok;
    }

    bool writable() const { return mode == Mode::file || mode == Mode::memory; }

    // Writes every unsaved value in one transaction.
    bool write_unsaved() {
        if (unsaved.empty()) return true;
        if (!writable()) return false;
        bool ok = exec(db, "BEGIN IMMEDIATE");
        for (auto it = unsaved.begin(); ok && it != unsaved.end(); ++it)
            ok = write_one(it->first, it->second);
        if (ok) ok = exec(db, "COMMIT");
        if (!ok) {
            if (!retry_failed)
                log_error(str("preferences: still cannot save ", unsaved.size(), " values to ", path.string(),
                              ": ", sqlite3_errmsg(db)));
            retry_failed = true;
            exec(db, "ROLLBACK");
            return false;
        }
        retry_failed = false;
        log_info(str("preferences: saved the ", unsaved.size(), " values kept in memory"));
        unsaved.clear();
        return true;
    }

    bool set(std::string_view key, int32_t value) {
        // While earlier values wait, this one waits with them: retry() writes them in one go.
        if (!writable() || !unsaved.empty()) {
            unsaved.insert_or_assign(std::string(key), value);
            return false;
        }
        if (write_one(key, value)) return true;
        log_error(str("preferences: cannot save \"", key, "\" = ", value, " to ", path.string(), ": ",
                      sqlite3_errmsg(db), "; keeping it in memory and trying again later"));
        unsaved.insert_or_assign(std::string(key), value);
        return false;
    }

    // The stored value of key, if any (unsaved values included).
    bool lookup(std::string_view key, int32_t& value) const {
        if (auto it = unsaved.find(key); it != unsaved.end()) {
            value = it->second;
            return true;
        }
        sqlite3_stmt* stmt = select.get();
        if (!stmt) return false;
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            log_error(str("preferences: cannot read \"", key, "\": ", sqlite3_errmsg(db)));
        sqlite3_reset(stmt);
        return rc == SQLITE_ROW;
    }
};

Preferences::Preferences() : impl_(std::make_unique<Impl>()) {
    impl_->open_memory();
}

Preferences::~Preferences() = default;

bool Preferences::open(const fs::path& folder) {
    return impl_->open(folder);
}

void Preferences::open_in_memory() {
    impl_->open_memory();
}

int32_t Preferences::get_int(std::string_view key) const {
    int32_t value = 0;
    return impl_->lookup(key, value) ? value : 0;
}

bool Preferences::has_key(std::string_view key) const {
    int32_t value = 0;
    return impl_->lookup(key, value);
}

bool Preferences::set_int(std::string_view key, int32_t value) {
    return impl_->set(key, value);
}

bool Preferences::flush() {
    bool ok = impl_->write_unsaved();
    if (impl_->mode == Impl::Mode::file) ok = impl_->checkpoint() && ok;
    return ok;
}

bool Preferences::retry() {
    return impl_->write_unsaved();
}

size_t Preferences::unsaved_count() const {
    return impl_->unsaved.size();
}

bool Preferences::folder_in_use() const {
    return impl_->folder_in_use;
}

const fs::path& Preferences::path() const {
    static const fs::path none;
    return impl_->mode == Impl::Mode::file || impl_->mode == Impl::Mode::read_only ? impl_->path : none;
}

}  // namespace rf
