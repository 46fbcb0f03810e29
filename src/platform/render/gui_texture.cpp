// On-screen textures at a pixel rect, outside any canvas.
#include "platform/ui/gui_texture.h"

#include "platform/ui/ui.h"

namespace rf {

void GuiTexture::on_create() {
    engine().service<Ui>().add(*this);
}

void GuiTexture::bind(TypeBuilder<GuiTexture>& t) {
    t.field("texture", &GuiTexture::texture)
        .field("color", &GuiTexture::color)
        .field("pixel_inset", &GuiTexture::pixel_inset);
}
RF_COMPONENT(GuiTexture)

}  // namespace rf
