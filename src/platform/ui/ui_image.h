// Images: a texture or plain colour, optionally filled part way.
#pragma once
#include "platform/ui/widget.h"

namespace rf {

class UiImage : public Graphic {
  public:
    TextureRef texture;  // empty: plain colour
    FillMethod fill_method = FillMethod::none;

    float fill_amount() const { return clamp01(fill_amount_); }
    void set_fill_amount(float amount);
    void draw(const UiPlacement& at, int screen_height, std::vector<OverlayItem>& out) const override;
    static void bind(TypeBuilder<UiImage>& t);

  private:
    float fill_amount_ = 1;
};

}  // namespace rf
