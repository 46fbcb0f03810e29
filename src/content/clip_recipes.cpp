// The synthesized clips, registered as clip assets before main().
#include "content/clip_recipes.h"

#include "platform/scene/assets.h"

namespace rf {

const std::vector<ClipRecipe>& clip_recipes() {
    static const std::vector<ClipRecipe> all = [] {
        std::vector<ClipRecipe> v(effect_clips().begin(), effect_clips().end());
        v.insert(v.end(), loop_clips().begin(), loop_clips().end());
        return v;
    }();
    return all;
}

namespace {
const bool k_registered = [] {
    for (const ClipRecipe& r : clip_recipes()) Assets::instance().register_clip(r.name, r.make, r.deferred);
    return true;
}();
}  // namespace

}  // namespace rf
