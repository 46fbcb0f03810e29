// Text labels.
#include "platform/ui_affine.h"
#include "platform/widgets.h"

namespace rf {

// Turns a label into one overlay item per draw, or none when its text is empty. to_overlay fills
// in the item's rectangle, transform and scale; the scale must be known before the font size is
// multiplied by it.
void Text::draw(const UiPlacement& at, int screen_height, std::vector<OverlayItem>& out) const {
    if (text.empty()) return;
    OverlayText item;
    float scale = 1;
    ui::to_overlay(at.rect, at.frame, screen_height, item.rect, item.transform, scale);
    item.text = text;
    item.size = font_size * scale;
    item.color = shown_color();
    item.alignment = alignment;
    out.push_back(std::move(item));
}

void Text::bind(TypeBuilder<Text>& t) {
    t.field("text", &Text::text)
        .field("font_size", &Text::font_size)
        .field<Color>("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field<bool>("raycast_target", &Text::raycast_target);
}
RF_COMPONENT(Text)

}  // namespace rf
