// Every sound clip the game makes by code, by name. They are registered as clip assets before
// main(); the benchmark and the tests call the recipes directly.
#pragma once
#include <span>
#include <vector>

#include "platform/scene/asset_data.h"

namespace rf {

struct ClipRecipe {
    const char* name;  // "clip:<name>" in scene files
    ClipData (*make)();
    // Built on the clip worker when a scene names it, not with the scene: what is first heard a
    // while after a scene starts (the tunes, the flight layers, the crash and the jingles).
    bool deferred;
};

// The one-shots (sounds.cpp) and the loops (music.cpp).
std::span<const ClipRecipe> effect_clips();
std::span<const ClipRecipe> loop_clips();
// Both.
const std::vector<ClipRecipe>& clip_recipes();

}  // namespace rf
