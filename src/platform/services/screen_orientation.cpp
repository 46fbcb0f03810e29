// The screen orientation, read from and applied to the screen's size.
#include "platform/services/screen_orientation.h"

#include "platform/render/render.h"

namespace rf {

ScreenOrientation screen_orientation(const Screen& screen) {
    return screen.landscape() ? ScreenOrientation::landscape : ScreenOrientation::portrait;
}

void turn_screen(Screen& screen, ScreenOrientation orientation) {
    if (orientation == ScreenOrientation::unknown || orientation == screen_orientation(screen)) return;
    screen.set_size(screen.height(), screen.width());
}

}  // namespace rf
