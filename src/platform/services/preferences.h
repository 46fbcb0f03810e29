// Persistent integer key-value store behind the game's saved progress and settings.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace rf {

// Where the game keeps its data: $XDG_DATA_HOME/ringflight, else ~/.local/share/ringflight.
// Missing folders are created with mode 0700; a failure is logged and the path returned all the same.
std::filesystem::path default_data_dir();

// 32-bit integer values under case-sensitive string keys. Absent keys read 0.
//
// A new store lives in memory; open(folder) attaches it to "prefs.sqlite3" in that folder and holds
// an advisory lock on the folder, so that a second process cannot open it. Every write goes to the
// file at once (it survives the process being killed); flush() makes the writes durable against a
// power loss as well. The write-ahead log is checkpointed at flush() and, past a size limit, by a
// background thread, so that no write waits for a checkpoint.
//
// A write that does not reach the file (disk full, a read-only or locked store) is kept in memory:
// reads see it, and the next write, flush() or retry() writes it again. Only a store proven damaged
// (not a database, failed integrity check) is moved aside to "prefs.sqlite3.corrupt-<UTC time>";
// a read-only store is still read. A store that is a symbolic link is left alone.
//
// Main thread only. Destroying the store flushes and closes it.
class Preferences {
  public:
    Preferences();
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    static constexpr std::string_view file_name = "prefs.sqlite3";
    // A checkpoint starts once the write-ahead log holds this many bytes.
    static constexpr int64_t log_limit_bytes = 512 * 1024;

    // Closes the current store and opens (or creates) the one in folder. True when writes reach the
    // file; otherwise one line says why and the store keeps its writes in memory.
    bool open(const std::filesystem::path& folder);
    // Closes the current store and starts an empty one in memory.
    void open_in_memory();

    int32_t get_int(std::string_view key) const;
    // True when the value reached the store; false when it is kept in memory only for now.
    bool set_int(std::string_view key, int32_t value);
    bool has_key(std::string_view key) const;
    // Writes what was kept in memory and checkpoints the log into the database file, synced to
    // disk. True when every write so far is in the file.
    bool flush();
    // Writes what was kept in memory, when the file takes writes. True when nothing is left over.
    bool retry();
    // Values written but kept in memory only.
    size_t unsaved_count() const;
    // The last open() found the folder locked by another process (a second copy of the game).
    bool folder_in_use() const;

    // The database file, or an empty path while in memory.
    const std::filesystem::path& path() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rf
