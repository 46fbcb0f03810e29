// The quality presets: shadows, clouds, anti-aliasing and the 3D scene's resolution per preset.
#include "platform/render/quality.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/services/prefs_service.h"

namespace rf {
namespace {
// Low and medium draw the 3D scene at no more than 1280x720's pixels, as phone games do: a software
// renderer pays per pixel, and a 2340x1080 phone screen would shade 2.5 million of them. High always
// draws at the screen's size.
constexpr int k_capped_pixels = 1280 * 720;
}  // namespace

QualityPreset quality_preset(GraphicsQuality quality) {
    switch (quality) {
        case GraphicsQuality::low:
            return {0, 0, false, false, k_capped_pixels};
        case GraphicsQuality::high:
            return {1024, 4, true, true, 0};
        default:
            return {1024, 2, true, true, k_capped_pixels};
    }
}

float scene_scale(const QualityPreset& preset, int width, int height) {
    const double pixels = double(std::max(width, 1)) * double(std::max(height, 1));
    if (preset.scene_pixels <= 0 || pixels <= preset.scene_pixels) return 1;
    return float(std::sqrt(double(preset.scene_pixels) / pixels));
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
