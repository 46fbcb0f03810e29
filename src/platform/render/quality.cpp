// The quality presets: shadows, clouds and anti-aliasing per preset.
#include "platform/render/quality.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/services/prefs_service.h"

namespace rf {

QualityPreset quality_preset(GraphicsQuality quality) {
    switch (quality) {
        case GraphicsQuality::low:
            return {0, 0, false, false};
        case GraphicsQuality::high:
            return {2048, 4, true, true};
        default:
            return {1024, 2, true, true};
    }
}

GraphicsQuality graphics_quality(const Prefs& prefs) {
    if (!prefs.has_key(k_graphics_quality_key)) return GraphicsQuality::medium;
    return GraphicsQuality(
        std::clamp(prefs.get_int(k_graphics_quality_key), 0, k_graphics_quality_count - 1));
}

GraphicsQuality graphics_quality(Engine& engine) {
    const Prefs* prefs = engine.find_service<Prefs>();
    if (!prefs) return GraphicsQuality::medium;
    // Read every frame by the renderer and the effects: the store is asked only after a change.
    thread_local uint64_t revision = 0;
    thread_local GraphicsQuality quality = GraphicsQuality::medium;
    if (revision != prefs->revision()) {
        quality = graphics_quality(*prefs);
        revision = prefs->revision();
    }
    return quality;
}

const char* quality_name(GraphicsQuality quality) {
    static const char* const names[] = {"LOW", "MEDIUM", "HIGH"};
    return names[std::clamp(int(quality), 0, k_graphics_quality_count - 1)];
}

}  // namespace rf
