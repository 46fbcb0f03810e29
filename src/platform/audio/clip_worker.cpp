// The background clip builder: one thread, a queue of asset names, one shared result per name.
#include "platform/audio/clip_worker.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/core/log.h"
#include "platform/scene/assets.h"

namespace rf {

namespace {

// Constant-initialised, so they can be read at any point of the exit.
std::atomic<bool> g_stopping{false};
std::atomic<int> g_users{0};
// Raised whenever the last user goes; a build started under an older value is not wanted.
std::atomic<uint64_t> g_epoch{0};
thread_local bool t_on_worker = false;
thread_local uint64_t t_job_epoch = 0;

struct Job {
    std::string name;
    std::promise<std::shared_ptr<const ClipData>> result;
    uint64_t epoch = 0;  // g_epoch when it was asked for
};

class Worker {
  public:
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            g_stopping = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    PendingClip request(const std::string& name) {
        std::lock_guard lock(mutex_);
        if (auto it = pending_.find(name); it != pending_.end()) return it->second;
        Job job{name, {}, g_epoch};
        PendingClip pending = job.result.get_future().share();
        pending_.emplace(name, pending);
        queue_.push_back(std::move(job));
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        wake_.notify_one();
        return pending;
    }

  private:
    void run() {
        t_on_worker = true;
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return g_stopping || !queue_.empty(); });
                if (queue_.empty()) return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            std::shared_ptr<const ClipData> clip;
            t_job_epoch = job.epoch;
            try {
                if (!clip_builds_stopping()) clip = Assets::instance().clip(job.name);
            } catch (const std::exception& e) {
                if (!clip_builds_stopping())
                    log_error(str("audio: building clip:", job.name, " failed: ", e.what()));
            }
            {
                // A failure is asked for again by the next scene that names the clip.
                std::lock_guard lock(mutex_);
                if (!clip) pending_.erase(job.name);
            }
            job.result.set_value(std::move(clip));
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::map<std::string, PendingClip> pending_;
    std::thread thread_;
};

Worker& worker() {
    // Made on first use, after the asset registry, so it is gone before the registry is.
    static Worker w;
    return w;
}

}  // namespace

PendingClip build_clip_later(const std::string& name) {
    if (auto built = Assets::instance().built_clip(name)) {
        std::promise<std::shared_ptr<const ClipData>> ready;
        ready.set_value(std::move(built));
        return ready.get_future().share();
    }
    return worker().request(name);
}

bool clip_builds_stopping() {
    return g_stopping || (t_on_worker && t_job_epoch != g_epoch);
}

bool on_clip_worker() {
    return t_on_worker;
}

ClipWorkerUse::ClipWorkerUse() {
    ++g_users;
}

ClipWorkerUse::~ClipWorkerUse() {
    if (--g_users == 0) ++g_epoch;
}

}  // namespace rf
