// Reading the graphics quality preference.
#include "platform/render/graphics_quality.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/services/prefs_service.h"

namespace rf {

// The key is checked first because an absent one reads as 0, which would mean low. Stored values
// are clamped: 7 becomes 2.
int graphics_quality(Engine& engine) {
    const Prefs* prefs = engine.find_service<Prefs>();
    return prefs && prefs->has_key(k_graphics_quality_key)
               ? std::clamp(prefs->get_int(k_graphics_quality_key), 0, 2)
               : 1;
}

}  // namespace rf
