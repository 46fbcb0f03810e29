// The background checkpoint: a connection of its own, passive checkpoints that never block the
// game's writer.
#include "platform/preferences_checkpointer.h"

#include <sqlite3.h>

#include "platform/log.h"

namespace rf {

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
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (wanted_) return;
        wanted_ = true;
    }
    wake_.notify_one();
}

void Checkpointer::run() {
    sqlite3* db = nullptr;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return wanted_ || stopping_; });
            if (stopping_) break;
            wanted_ = false;
        }
        if (!db && sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW,
                                   nullptr) != SQLITE_OK) {
            log_warning(str("preferences: cannot checkpoint ", file_.string(), ": ", sqlite3_errmsg(db)));
            sqlite3_close(db);
            db = nullptr;
            continue;
        }
        // Passive: copies what no reader needs and leaves the rest for the next request.
        int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY)
            log_warning(str("preferences: checkpoint of ", file_.string(), " failed: ", sqlite3_errmsg(db)));
    }
    sqlite3_close(db);
}

}  // namespace rf
