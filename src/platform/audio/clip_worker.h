// Clips that are played later than their scene starts (the music) are built on one background
// thread, so a scene load does not wait for them; a quit stops the build in progress instead.
#pragma once
#include <future>
#include <memory>
#include <string>

#include "platform/scene/asset_data.h"

namespace rf {

using PendingClip = std::shared_future<std::shared_ptr<const ClipData>>;

// Starts building the clip asset `name` on the worker unless it is built or on its way already;
// every caller shares the one result. A failed build leaves a null clip (and a logged error).
PendingClip build_clip_later(const std::string& name);

// True when the clip being built on this thread is no longer wanted (the app is quitting, or no
// audio service is left to play it): long clip builds check it and give up.
bool clip_builds_stopping();
// True on the clip worker's thread: builds there stay on it rather than spread over more threads,
// so a scene that is starting keeps the other cores.
bool on_clip_worker();

// Held by each Audio service: when the last one goes, the build in progress is given up, so an
// app that quits does not wait for a tune nobody will hear. Later requests build it again.
class ClipWorkerUse {
  public:
    ClipWorkerUse();
    ~ClipWorkerUse();
    ClipWorkerUse(const ClipWorkerUse&) = delete;
    ClipWorkerUse& operator=(const ClipWorkerUse&) = delete;
};

}  // namespace rf
