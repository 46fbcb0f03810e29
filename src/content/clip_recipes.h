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
    bool deferred;  // built when first played, not with the scene (the tunes and the flight layers)
};

std::span<const ClipRecipe> clip_recipes();

}  // namespace rf
