// Images: a texture or plain colour in the widget's rect, optionally filled part way.
#include "platform/ui/ui_image.h"

#include "platform/ui/canvas.h"
#include "platform/ui/ui_affine.h"

namespace rf {

void UiImage::set_fill_amount(float amount) {
    fill_amount_ = clamp01(amount);
}

void UiImage::draw(const UiPlacement& at, int screen_height, std::vector<OverlayItem>& out) const {
    OverlayQuad quad;
    float scale = 1;
    ui::to_overlay(at.rect, at.frame, screen_height, quad.rect, quad.transform, scale);
    quad.texture = texture.image();
    quad.color = shown_color();
    quad.fill_method = fill_method;
    quad.fill_amount = fill_method == FillMethod::none ? 1 : fill_amount();
    out.push_back(std::move(quad));
}

void UiImage::bind(TypeBuilder<UiImage>& t) {
    RF_FIELDS(t, texture, color, fill_method, raycast_target);
    RF_PROPERTIES(t, fill_amount);
    RF_METHODS(t, set_fill_amount, fill_amount);
}
RF_COMPONENT(UiImage)

}  // namespace rf
