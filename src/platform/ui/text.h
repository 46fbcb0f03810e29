// Text labels.
#pragma once
#include <string>

#include "platform/ui/widget.h"

namespace rf {

class Text : public Graphic {
  public:
    std::string text;
    float font_size = 14;  // line height, canvas units
    TextAnchor alignment = TextAnchor::upper_left;
    // Drawn first, offset by outline_width canvas units in eight directions; alpha 0 draws none.
    Color outline{0, 0, 0, 0};
    float outline_width = 2;

    Text() { raycast_target = false; }
    void draw(const UiPlacement& at, int screen_height, std::vector<OverlayItem>& out) const override;
    static void bind(TypeBuilder<Text>& t);
};

}  // namespace rf
