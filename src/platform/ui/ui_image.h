// Images: a texture or plain colour, optionally filled part way or drawn as nine slices.
#pragma once
#include "platform/ui/widget.h"

namespace rf {

// A texture in a widget's rect. With a border, the texture is cut into nine slices: the corners keep
// their size, the edges stretch along one axis and the centre along both, so a rounded frame stays
// sharp at any size and aspect ratio.
class UiImage : public Graphic {
  public:
    TextureRef texture;  // empty: plain colour
    // Shown instead of `texture` while a button on the object is pressed or not interactable (when set).
    TextureRef pressed_texture;
    TextureRef disabled_texture;
    FillMethod fill_method = FillMethod::none;
    // Texture pixels kept unstretched at each side: x left, y bottom, z right, w top. All zero: one quad.
    Vec4 border{0};
    float border_scale = 1;  // canvas units per texture pixel of the border

    float fill_amount() const { return clamp01(fill_amount_); }
    void set_fill_amount(float amount);
    const TextureRef& shown_texture() const;
    void draw(const UiPlacement& at, int screen_height, std::vector<OverlayItem>& out) const override;
    static void bind(TypeBuilder<UiImage>& t);

  private:
    void draw_sliced(const OverlayQuad& whole, Vec2 units, std::vector<OverlayItem>& out) const;

    float fill_amount_ = 1;
};

}  // namespace rf
