// Images: a texture or plain colour in the widget's rect, optionally filled part way or sliced.
#include "platform/ui/ui_image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/ui/ui_affine.h"

namespace rf {

namespace {

// The share of the border that fits the rect: all four sides shrink alike, so a widget smaller than
// its corners keeps round corners rather than overlapping or squashing them.
float fit(float left, float right, float top, float bottom, Rect r) {
    float k = 1;
    if (left + right > r.width) k = std::min(k, r.width / (left + right));
    if (top + bottom > r.height) k = std::min(k, r.height / (top + bottom));
    return k;
}

}  // namespace

void UiImage::set_fill_amount(float amount) {
    fill_amount_ = clamp01(amount);
}

const TextureRef& UiImage::shown_texture() const {
    if (state == WidgetState::pressed && pressed_texture) return pressed_texture;
    if (state == WidgetState::disabled && disabled_texture) return disabled_texture;
    return texture;
}

void UiImage::draw(const UiPlacement& at, int screen_height, std::vector<OverlayItem>& out) const {
    OverlayQuad quad;
    float scale = 1;
    ui::to_overlay(at.rect, at.frame, screen_height, quad.rect, quad.transform, scale);
    quad.texture = shown_texture().image();
    quad.color = shown_color();
    quad.fill_method = fill_method;
    quad.fill_amount = fill_method == FillMethod::none ? 1 : fill_amount();
    const bool sliced = quad.texture && fill_method == FillMethod::none && border != Vec4(0) &&
                        at.rect.width > 0 && at.rect.height > 0;
    if (sliced)
        draw_sliced(quad, {quad.rect.width / at.rect.width, quad.rect.height / at.rect.height}, out);
    else
        out.push_back(std::move(quad));
}

// Nine quads over the rect of `whole`. Its rect is in pixels when it carries no transform, else in
// canvas units that the transform maps to pixels; `units` is that rect's size per canvas unit, so the
// border scales like the rect does.
void UiImage::draw_sliced(const OverlayQuad& whole, Vec2 units, std::vector<OverlayItem>& out) const {
    const Rect& r = whole.rect;
    const float tw = float(whole.texture->width), th = float(whole.texture->height);
    float left = border.x * border_scale * units.x, right = border.z * border_scale * units.x;
    float top = border.w * border_scale * units.y, bottom = border.y * border_scale * units.y;
    const float k = fit(left, right, top, bottom, r);
    left *= k, right *= k, top *= k, bottom *= k;
    if (whole.transform == Affine2{}) {
        // Whole pixels, so a corner is the same pixels at every size and position.
        left = std::round(left), right = std::round(right), top = std::round(top),
        bottom = std::round(bottom);
    }
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y, r.y + top, r.y + r.height - bottom, r.y + r.height};
    const Rect& uv = whole.uv;
    const float us[4] = {uv.x, uv.x + uv.width * clamp01(border.x / tw),
                         uv.x + uv.width * (1 - clamp01(border.z / tw)), uv.x + uv.width};
    const float vs[4] = {uv.y, uv.y + uv.height * clamp01(border.w / th),
                         uv.y + uv.height * (1 - clamp01(border.y / th)), uv.y + uv.height};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const float w = xs[col + 1] - xs[col], h = ys[row + 1] - ys[row];
            if (w <= 0 || h <= 0) continue;
            OverlayQuad slice = whole;
            slice.rect = {xs[col], ys[row], w, h};
            slice.uv = {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]};
            out.push_back(std::move(slice));
        }
    }
}

void UiImage::bind(TypeBuilder<UiImage>& t) {
    RF_FIELDS(t, texture, pressed_texture, disabled_texture, color, fill_method, border, border_scale,
              raycast_target);
    RF_PROPERTIES(t, fill_amount);
    RF_METHODS(t, set_fill_amount, fill_amount);
}
RF_COMPONENT(UiImage)

}  // namespace rf
