// The table of synthesized clips, registered as clip assets before main().
#include "content/clip_recipes.h"

#include "platform/scene/assets.h"

namespace rf {

namespace {
constexpr ClipRecipe k_recipes[] = {
    {"click", clips::click, false},
    {"explosion", clips::explosion, true},
    {"splash", clips::splash, true},
    {"chime", clips::chime, false},
    {"fuel", clips::fuel, false},
    {"pop", clips::pop, false},
    {"boost", clips::boost, false},
    {"complete", clips::complete, true},
    {"failed", clips::failed, true},
    {"engine", clips::engine, false},
    {"engine_load", clips::engine_load, true},
    {"wind", clips::wind, true},
    {"menu_music", clips::menu_music, true},
    {"level_music", clips::level_music, true},
};

const bool k_registered = [] {
    for (const ClipRecipe& r : k_recipes) Assets::instance().register_clip(r.name, r.make, r.deferred);
    return true;
}();
}  // namespace

std::span<const ClipRecipe> clip_recipes() {
    return k_recipes;
}

}  // namespace rf
