// The gameplay scene with mission 1 loaded at a screen size and a graphics quality, as the frame
// benchmarks draw it.
#pragma once
#include "platform/core/engine.h"
#include "platform/render/quality.h"
#include "platform/render/render.h"
#include "platform/scene/scenes.h"
#include "platform/services/prefs_service.h"

namespace rf::bench {

inline bool load_mission_one(Engine& engine, int width, int height, int quality) {
    engine.service<Screen>().set_size(width, height);
    engine.service<Prefs>().set_int("LevelLoad", 1);
    engine.service<Prefs>().set_int(k_graphics_quality_key, quality);
    return engine.service<Scenes>().load_now(2);
}

}  // namespace rf::bench
