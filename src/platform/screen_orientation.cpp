// The screen orientation, landscape when the screen is at least as wide as it is high.
#include "platform/screen_orientation.h"

#include "platform/engine.h"

namespace rf {
namespace {
// Derives the orientation from the configured screen size at construction and again on an app
// reset, and lets a caller turn it in between. A turn stores the new value first, so hooks that
// read it see the new one, and then notifies the objects active in the hierarchy. Setting the
// current value again, or a reset, calls no hook.
ScreenOrientation from_size(const EngineOptions& o) {
    return o.screen_width >= o.screen_height ? ScreenOrientation::landscape : ScreenOrientation::portrait;
}
}  // namespace

Orientation::Orientation(Engine& engine) : Service(engine), current_(from_size(engine.options())) {}

void Orientation::set(ScreenOrientation orientation) {
    if (orientation == current_) return;
    current_ = orientation;
    // Collected before any hook runs, since a hook may create or destroy objects. Each Ref is
    // checked again just before its object is notified.
    std::vector<Ref<SceneObject>> objects;
    engine_.for_each_object([&](SceneObject& o) {
        objects.emplace_back(&o);
        return true;
    });
    for (auto& ref : objects)
        if (SceneObject* o = ref.get(); o && o->active_in_hierarchy())
            engine_.notify(*o, "on_rect_resized", [](Component& c) { c.on_rect_resized(); });
}

void Orientation::app_reset() {
    current_ = from_size(engine_.options());
}

const char* orientation_name(ScreenOrientation orientation) {
    switch (orientation) {
        case ScreenOrientation::unknown:
            return "unknown";
        case ScreenOrientation::portrait:
            return "portrait";
        case ScreenOrientation::landscape:
            return "landscape";
    }
    return "";
}

RF_SERVICE(Orientation, 5)

}  // namespace rf
