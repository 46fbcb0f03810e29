// Display settings: stored as small choices, applied to the engine's clock and renderer.
#include "frontend/display_settings.h"

#include "platform/core/engine.h"
#include "platform/render/render.h"
#include "platform/services/prefs_service.h"

namespace rf {

DisplaySettings DisplaySettings::load(const Prefs& prefs) {
    DisplaySettings s;
    const int32_t cap = prefs.get_int(cap_key);
    // Zero, negative numbers and anything from cap_count up become as_game, so later code can rely
    // on a valid Cap.
    s.cap = cap > 0 && cap < cap_count ? Cap(cap) : as_game;
    s.frame_time = prefs.get_int(frame_time_key) != 0;
    return s;
}

void DisplaySettings::save(Prefs& prefs) const {
    // The cap is stored as its enum number, so reordering the enum would change what saved
    // preferences mean.
    prefs.set_int(cap_key, cap);
    prefs.set_int(frame_time_key, frame_time);
}

// Battery saver shares the 30 cap; as_game falls to the default and gives 0, while unlimited gives
// -1.
int DisplaySettings::clock_cap() const {
    switch (cap) {
        case fps30:
        case battery_saver:
            return 30;
        case fps60:
            return 60;
        case unlimited:
            return -1;
        default:
            return 0;
    }
}

void DisplaySettings::apply(Engine& engine) const {
    engine.clock().set_frame_cap(clock_cap());
    engine.service<Renderer>().show_frame_time = frame_time;
    engine.service<Renderer>().render_scale = render_scale();
}

// Applies what is stored without needing the Controls page.
void apply_display_settings(Engine& engine) {
    DisplaySettings::load(engine.service<Prefs>()).apply(engine);
}

}  // namespace rf
