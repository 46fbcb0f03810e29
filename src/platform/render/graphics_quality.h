// The graphics quality preset: what the renderer and the effects scale with.
#pragma once

namespace rf {

class Engine;

// The preference holding the graphics quality: 0 low (no shadows, no clouds, fewer props and
// effects), 1 medium (the default), 2 high (finer shadows).
inline constexpr const char* k_graphics_quality_key = "GraphicsQuality";

// The preset in use, 0..2: medium when the player never picked one or there is no preference store.
int graphics_quality(Engine& engine);

}  // namespace rf
