// Text labels.
#include "platform/ui/text.h"

#include "platform/ui/canvas.h"
#include "platform/ui/ui_affine.h"

namespace rf {

// Turns a label into overlay text items. The rect goes through to_overlay, whose scale also sizes
// the font and the outline, and up to eight offset copies are pushed before the label itself so
// that it covers them.
void Text::draw(const UiPlacement& at, int screen_height, std::vector<OverlayItem>& out) const {
    if (text.empty()) return;
    OverlayText item;
    float scale = 1;
    ui::to_overlay(at.rect, at.frame, screen_height, item.rect, item.transform, scale);
    item.text = text;
    item.size = font_size * scale;
    item.color = shown_color();
    item.alignment = alignment;
    if (outline.a > 0 && outline_width > 0) {
        // The label's own fade and tint reach the outline too.
        OverlayText ring = item;
        ring.color = Color{outline.r, outline.g, outline.b, outline.a * item.color.a};
        const float d = outline_width * scale;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dx || dy) {
                    // The shift stands on the left, so it applies after the label's own transform:
                    // a turned label still gets its copies offset along the screen axes.
                    ring.transform = Affine2::translation({float(dx) * d, float(dy) * d}) * item.transform;
                    out.push_back(ring);
                }
    }
    out.push_back(std::move(item));
}

void Text::bind(TypeBuilder<Text>& t) {
    RF_FIELDS(t, text, font_size, color, alignment, outline, outline_width, raycast_target);
}
RF_COMPONENT(Text)

}  // namespace rf
