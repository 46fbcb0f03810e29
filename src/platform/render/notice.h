// A short platform notice: one line of text on a dark strip at the top of the screen, drawn over
// everything the game drew.
#pragma once
#include <string>
#include <vector>

#include "platform/render/render_frame.h"

namespace rf {

void add_notice(std::vector<OverlayItem>& overlay, int screen_width, std::string text, Color strip);

}  // namespace rf
