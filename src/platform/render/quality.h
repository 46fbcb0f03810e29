// The graphics quality presets the player picks in Settings, stored under "GraphicsQuality".
#pragma once
#include <cstdint>

namespace rf {

class Engine;
class Prefs;

// The preference holding the preset; without it the game draws at medium.
inline constexpr const char* k_graphics_quality_key = "GraphicsQuality";

enum class GraphicsQuality : int32_t { low = 0, medium = 1, high = 2 };
inline constexpr int k_graphics_quality_count = 3;

// What a preset switches on in the outdoor look.
struct QualityPreset {
    int shadow_size;  // texels per side of the sun's shadow map, 0 for no shadows
    int shadow_taps;  // filtered reads of it per pixel
    bool clouds;
    bool antialias;
    // The most pixels the 3D scene is drawn at, upscaled to the screen (the GUI keeps the screen's
    // size); 0 for the screen's own.
    int scene_pixels;
};

QualityPreset quality_preset(GraphicsQuality quality);
// The share of a `width` x `height` screen's size per side that the preset draws the 3D scene at.
float scene_scale(const QualityPreset& preset, int width, int height);
// The stored preset, medium when none is stored; out-of-range values are brought into range.
GraphicsQuality graphics_quality(const Prefs& prefs);
// The same through the engine's store: medium where there is none.
GraphicsQuality graphics_quality(Engine& engine);
// The preset's name as Settings shows it ("LOW", "MEDIUM", "HIGH").
const char* quality_name(GraphicsQuality quality);

}  // namespace rf
