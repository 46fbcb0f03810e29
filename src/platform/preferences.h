// Persistent integer key-value store behind the game's saved progress and settings.
#pragma once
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
// A new store lives in memory; open(folder) attaches it to "prefs.sqlite3" in that folder. Every
// write goes to the file at once (it survives the process being killed); flush() makes the writes
// durable against a power loss as well. Checkpoints happen only in flush(), never during a write, so
// writes cost tens of microseconds. A store that cannot be opened or is damaged is moved aside to
// "prefs.sqlite3.corrupt-<UTC time>" and a fresh one starts with defaults.
//
// Main thread only. Destroying the store flushes and closes it.
class Preferences {
  public:
    Preferences();
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    static constexpr std::string_view file_name = "prefs.sqlite3";

    // Closes the current store and opens (or creates) the one in folder. False when even a fresh
    // store could not be created there; the store then stays in memory.
    bool open(const std::filesystem::path& folder);
    // Closes the current store and starts an empty one in memory.
    void open_in_memory();

    int32_t get_int(std::string_view key) const;
    void set_int(std::string_view key, int32_t value);
    bool has_key(std::string_view key) const;
    // Checkpoints the write-ahead log into the database file, synced to disk.
    void flush();

    // The database file, or an empty path while in memory.
    const std::filesystem::path& path() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rf
