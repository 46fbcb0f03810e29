// Checkpoints a store's write-ahead log on a thread of its own, so that the game's writes never
// wait for one.
#pragma once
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

  private:
    void run();

    std::filesystem::path file_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool wanted_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace rf
