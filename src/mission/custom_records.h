// The custom missions' own records, in the data folder's custom-missions.json: for each file of
// missions/, the layout it was proven on, the autopilot's time on it (the author time) or why it
// could not finish, and the player's best time. An edited layout starts without records.
#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "mission/mission_file.h"

namespace rf {

struct CustomRecord {
    std::string layout;                 // mission_identity() of what was proven and flown
    std::optional<double> author_time;  // seconds, when the autopilot finished in time
    std::string unproven;               // why the autopilot could not, when it could not
    std::optional<double> best_time;    // the player's, seconds
};

class CustomRecords {
  public:
    // Reads the records of a data folder (empty: the per-user one). A damaged file is moved aside
    // with one logged line, and the records start empty.
    explicit CustomRecords(const std::string& data_dir);

    // The record of a file of missions/ ("free-flight-1.json") for a layout (mission_identity): a
    // record made for another layout of the same file is dropped.
    CustomRecord& of(const std::string& file_name, const std::string& layout);
    const std::map<std::string, CustomRecord>& all() const { return records_; }
    // Writes the file through a temporary beside it.
    Result<void> save() const;

  private:
    std::filesystem::path path_;
    std::map<std::string, CustomRecord> records_;
};

// The data folder's missions/ (empty: the per-user data folder's).
std::filesystem::path missions_folder(const std::string& data_dir);
// A short text that changes whenever anything of the layout does (and not with the file's spacing).
std::string mission_identity(const Mission& mission);

}  // namespace rf
