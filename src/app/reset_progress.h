// ringflight --reset-progress: moves the progress store aside so the next start is a first start.
#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace rf {

// Asks the player; true to go ahead.
using ConfirmReset = std::function<bool(const std::string& question)>;

// Moves the store's files in `folder` into its subfolder "reset-<UTC time>" (nothing is deleted;
// other files stay) after `confirm` agrees (no question when it is empty). Prints what happened
// to stdout; returns the exit code.
int reset_progress(const std::filesystem::path& folder, const ConfirmReset& confirm);

}  // namespace rf
