// The background checkpoint: a connection of its own, passive checkpoints that never block the
// game's writer.
#include "platform/services/preferences_checkpointer.h"

#include <sqlite3.h>

#include <chrono>

#include "platform/core/log.h"

namespace rf {
namespace {
constexpr std::chrono::milliseconds min_interval{100};
}  // namespace

Checkpointer::Checkpointer(std::filesystem::path file) : file_(std::move(file)), thread_([this] { run(); }) {}

Checkpointer::~Checkpointer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void Checkpointer::request() {
    // Called on every commit past the limit: no lock unless this is a new request.
    if (wanted_.exchange(true)) return;
    { std::lock_guard<std::mutex> lock(mutex_); }
    wake_.notify_one();
}

void Checkpointer::run() {
    sqlite3* db = nullptr;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Passes back to back would only contend with the writer for the log's locks.
            if (db && wake_.wait_for(lock, min_interval, [this] { return stopping_; })) break;
            wake_.wait(lock, [this] { return wanted_ || stopping_; });
            if (stopping_) break;
            wanted_ = false;
        }
        // A passive checkpoint does nothing on a connection that has not read yet: the first read
        // attaches it to the log.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW;
        if (!db && (sqlite3_open_v2(file_.c_str(), &db, flags, nullptr) != SQLITE_OK ||
                    sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK)) {
            log_warning(str("preferences: cannot checkpoint ", file_.string(), ": ", sqlite3_errmsg(db)));
            sqlite3_close(db);
            db = nullptr;
            continue;
        }
        // Passive: copies what no reader needs and leaves the rest for the next request.
        std::lock_guard<std::mutex> pass(pass_);
        int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY)
            log_warning(str("preferences: checkpoint of ", file_.string(), " failed: ", sqlite3_errmsg(db)));
    }
    sqlite3_close(db);
}

}  // namespace rf
