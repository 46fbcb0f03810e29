// A program started in the background (the game proving a mission in a copy of itself): no shell,
// its output written to a file, polled without blocking and stopped when it is dropped.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace rf {

class ChildProcess {
  public:
    // Starts argv[0] (a path, not searched for) with stdin from /dev/null and stdout and stderr
    // going to `output`.
    static Result<ChildProcess> start(const std::vector<std::string>& argv,
                                      const std::filesystem::path& output);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // A child still running is killed and reaped.
    ~ChildProcess();

    // The exit code once it has ended (a signal counts as 128 + its number); nothing while it runs.
    std::optional<int> poll();
    void kill();

  private:
    explicit ChildProcess(int pid) : pid_(pid) {}
    int pid_ = -1;
    std::optional<int> exit_;
};

// This process's executable, for starting a copy of it; empty when the system does not say.
std::filesystem::path own_executable();

}  // namespace rf
