// The screen's orientation as a value the game can record and compare.
#pragma once

namespace rf {

class Screen;

enum class ScreenOrientation { unknown, portrait, landscape };

// Landscape when the screen is at least as wide as it is high.
ScreenOrientation screen_orientation(const Screen& screen);
// Turns the screen to `orientation` by swapping its sides, if it is not that way already.
void turn_screen(Screen& screen, ScreenOrientation orientation);

}  // namespace rf
