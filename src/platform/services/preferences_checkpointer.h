// Checkpoints a store's write-ahead log on a thread of its own, so that the game's writes never
// wait for one.
#pragma once
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace rf {

class Checkpointer {
  public:
    explicit Checkpointer(std::filesystem::path file);
    // Waits for a checkpoint under way.
    ~Checkpointer();
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    // Asks for a checkpoint soon; cheap, and requests made while one runs are folded into one.
    void request();
    // Waits for a pass under way and keeps the next one from starting while held: a checkpoint of
    // the writer's own fails at once while another runs.
    std::unique_lock<std::mutex> hold() { return std::unique_lock<std::mutex>(pass_); }

  private:
    void run();

    std::filesystem::path file_;
    std::mutex mutex_;
    std::mutex pass_;
    std::condition_variable wake_;
    std::atomic<bool> wanted_{false};
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace rf
