/*
 * Appends a notice to the overlay as two items, a horizontally centred strip and then text that
 * shares its rectangle.
 */
#include "platform/notice.h"

#include <algorithm>

namespace rf {

void add_notice(std::vector<OverlayItem>& overlay, int screen_width, std::string text, Color strip) {
    // 520 pixels wide, narrower on a narrow screen.
    const float width = std::min(520.0f, float(screen_width) - 40);
    OverlayQuad q;
    // A 400 pixel screen gives width 360 at x = 20; a 1920 pixel one gives 520 at x = 700.
    q.rect = {(float(screen_width) - width) * 0.5f, 40, width, 64};
    q.color = strip;
    overlay.emplace_back(q);
    OverlayText t;
    t.text = std::move(text);
    t.rect = q.rect;
    t.size = 30;
    t.alignment = TextAnchor::middle_center;
    overlay.emplace_back(t);
}

}  // namespace rf
