// A data folder of its own for each test, removed afterwards, and an engine that records in it.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "replay/replays.h"

namespace rf {

class TempFolder {
  public:
    explicit TempFolder(const std::string& name) {
        path = std::filesystem::temp_directory_path() /
               ("ringflight-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

inline std::unique_ptr<Engine> recording_engine(const TempFolder& folder) {
    EngineOptions options;
    options.data_dir = folder.path.string();
    return std::make_unique<Engine>(options);
}

}  // namespace rf
