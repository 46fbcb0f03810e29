// An image of a given size centred on its object's local position (GUI pixels), rotated by an angle.
#pragma once
#include "platform/render/gui.h"

namespace rf {

class RotatableGuiItem : public Component {
  public:
    TextureRef texture;
    float angle = 0;
    Vec2 size{128, 128};
    Vec2 pos{0};
    Rect rect;
    Vec2 pivot{0};

    void on_start() override { UpdateSettings(); }
    void on_gui() override;
    void UpdateSettings();
    static void bind(TypeBuilder<RotatableGuiItem>& t);
};

}  // namespace rf
