// Every sound clip the game makes by code, by name. The table registers them as clip assets; the
// benchmark and the tests call the recipes directly.
#pragma once
#include <span>

#include "platform/scene/asset_data.h"

namespace rf {

namespace clips {
ClipData click();
ClipData explosion();
ClipData splash();
ClipData chime();
ClipData fuel();
ClipData pop();
ClipData boost();
ClipData complete();
ClipData failed();
ClipData engine();
ClipData engine_load();
ClipData wind();
ClipData menu_music();
ClipData level_music();
}  // namespace clips

struct ClipRecipe {
    const char* name;  // "clip:<name>" in scene files
    ClipData (*make)();
    // Built on the clip worker when a scene names it, not with the scene: what is first heard
    // a while after a scene starts (the tunes, the flight layers, the crash and the jingles).
    bool deferred;
};

std::span<const ClipRecipe> clip_recipes();

}  // namespace rf
