#include "platform/notice.h"

namespace rf {

void add_notice(std::vector<OverlayItem>& overlay, int screen_width, std::string text, Color strip) {
    OverlayQuad q;
    q.rect = {float(screen_width) * 0.5f - 260, 40, 520, 64};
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
