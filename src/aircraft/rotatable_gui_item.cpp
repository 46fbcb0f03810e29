/*
 * Draws a texture turned about its centre. UpdateSettings works out the rectangle and pivot that
 * on_gui uses, so a later move or resize needs another call.
 */
#include "aircraft/rotatable_gui_item.h"

namespace rf {

void RotatableGuiItem::UpdateSettings() {
    const Vec3 local = transform().local_position();
    pos = Vec2(local.x, local.y);
    rect = Rect{pos.x - size.x * 0.5f, pos.y - size.y * 0.5f, size.x, size.y};
    pivot = rect.center();
}

void RotatableGuiItem::on_gui() {
    // Saved and restored so that the rotation does not carry over into later drawing.
    const Affine2 saved = gui::matrix();
    gui::rotate_around_pivot(angle, pivot);
    gui::draw_texture(rect, texture);
    gui::set_matrix(saved);
}

void RotatableGuiItem::bind(TypeBuilder<RotatableGuiItem>& t) {
    RF_FIELDS(t, texture, angle, size, pos, rect, pivot);
    RF_METHODS(t, UpdateSettings);
}
RF_COMPONENT(RotatableGuiItem)

}  // namespace rf
