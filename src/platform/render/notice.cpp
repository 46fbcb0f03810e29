// The platform's one-line notices.
#include "platform/render/notice.h"

#include <algorithm>

namespace rf {

void add_notice(std::vector<OverlayItem>& overlay, int screen_width, std::string text, Color strip) {
    // 520 pixels wide, narrower on a narrow screen.
    const float width = std::min(520.0f, float(screen_width) - 40);
    OverlayQuad q;
    q.rect = {(float(screen_width) - width) * 0.5f, 40, width, 64};
    q.color = strip;
    overlay.emplace_back(q);
    OverlayText t;
    t.text = std::move(text);
    t.rect = q.rect;
    // The UI font's letters average under 0.45 of the line height: the line fits the strip.
    t.size = std::min(30.0f, (width - 20) / (0.45f * float(std::max<size_t>(t.text.size(), 1))));
    t.alignment = TextAnchor::middle_center;
    overlay.emplace_back(t);
}

}  // namespace rf
