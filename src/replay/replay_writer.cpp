/*
 * Runs posted jobs one at a time on a single thread: post() appends under the mutex, run() takes
 * from the front and calls the job with the mutex released, and the texts that jobs return are
 * kept for take_problems().
 */
#include "replay/replay_writer.h"

#include <utility>

namespace rf {

ReplayWriter::ReplayWriter() : thread_([this] { run(); }) {}

ReplayWriter::~ReplayWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ReplayWriter::post(std::function<std::string()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void ReplayWriter::wait_idle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return jobs_.empty() && !busy_; });
}

std::vector<std::string> ReplayWriter::take_problems() {
    std::lock_guard lock(mutex_);
    return std::exchange(problems_, {});
}

void ReplayWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and nothing is left
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        std::string problem = job();
        lock.lock();
        if (!problem.empty()) problems_.push_back(std::move(problem));
        // Cleared after the problem is stored, so whoever wait_idle() lets go finds the last job's
        // text too.
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace rf
