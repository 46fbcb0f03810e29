// On-screen textures at a pixel rect, outside any canvas.
#include "platform/ui/gui_texture.h"

#include "platform/ui/ui.h"

namespace rf {

void GuiTexture::on_create() {
    engine().service<Ui>().add(*this);
}

void GuiTexture::bind(TypeBuilder<GuiTexture>& t) {
    RF_FIELDS(t, texture, color, pixel_inset);
}
RF_COMPONENT(GuiTexture)

}  // namespace rf
