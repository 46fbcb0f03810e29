// On-screen textures at a pixel rect, outside any canvas.
#pragma once
#include "platform/render/render.h"

namespace rf {

// An on-screen texture outside any canvas at a pixel rect (origin lower-left), drawn after the
// canvases; colour tints it and its alpha fades it.
class GuiTexture : public Component {
  public:
    TextureRef texture;
    Color color;
    Rect pixel_inset;  // pixels, origin lower-left of the screen

    Rect screen_rect() const { return pixel_inset; }
    // Whether the screen point (pixels, origin lower-left) lies on the texture.
    bool hit_test(Vec2 point) const { return pixel_inset.contains(point); }
    void on_create() override;
    static void bind(TypeBuilder<GuiTexture>& t);
};

}  // namespace rf
