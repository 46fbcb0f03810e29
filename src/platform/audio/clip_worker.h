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

// True once the app is quitting: long clip builds check it and give up.
bool clip_builds_stopping();

}  // namespace rf
