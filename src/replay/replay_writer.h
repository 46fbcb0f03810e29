// Writes replay files on a thread of its own, so that no frame waits for the disk. Jobs run in
// the order given; what a failed job says waits for the main thread to log it.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rf {

class ReplayWriter {
  public:
    ReplayWriter();
    ~ReplayWriter();  // finishes every job given
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    // A job returns an empty text when it worked, else what went wrong.
    void post(std::function<std::string()> job);
    // Waits until every job given so far has run.
    void wait_idle();
    // What failed jobs said since the last call.
    std::vector<std::string> take_problems();

  private:
    void run();
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<std::string()>> jobs_;
    std::vector<std::string> problems_;
    bool busy_ = false, stopping_ = false;
    std::thread thread_;
};

}  // namespace rf
