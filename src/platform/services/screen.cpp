// The screen size in pixels.
#include "platform/render/render.h"

namespace rf {

// Starts with the size in the engine's options; later sizes are taken as a pair, and a side of
// zero or less leaves both unchanged.
Screen::Screen(Engine& engine)
    : Service(engine), width_(engine.options().screen_width), height_(engine.options().screen_height) {}

void Screen::set_size(int width, int height) {
    if (width <= 0 || height <= 0) {
        log_warning(str("render: screen size ", width, "x", height, " ignored: both must be positive"));
        return;
    }
    width_ = width;
    height_ = height;
}

RF_SERVICE(Screen, 1)

}  // namespace rf
