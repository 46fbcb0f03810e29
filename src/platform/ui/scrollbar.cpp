// Scrollbars: a value 0..1 with a handle, dragged along the bar, linked to a scroll view.
#include "platform/ui/scrollbar.h"

#include "platform/ui/canvas.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/widget.h"

namespace rf {

namespace {
// Keeps a value within 0..1, turns drags along the bar into changes of it and places the handle
// through its anchors. drag goes through set_value, which also scrolls the linked view; the view
// writes back through set_value_without_notify, which ends the round trip.
bool reversed(ScrollbarDirection d) {
    return d == ScrollbarDirection::right_to_left || d == ScrollbarDirection::top_to_bottom;
}
}  // namespace

void Scrollbar::set_value(float v) {
    set_value_without_notify(v);
    if (ScrollView* view = linked_.get()) {
        if (horizontal())
            view->set_horizontal_normalized_position(value_);
        else
            view->set_vertical_normalized_position(value_);
    }
}

void Scrollbar::set_value_without_notify(float v) {
    value_ = clamp01(v);
}

void Scrollbar::drag(const PointerEvent& e) {
    if (!interactable) return;
    UiPlacement at = placement_of(object());
    Vec2 now, before;
    if (!at.to_local(e.position, now) || !at.to_local(e.position - e.delta, before)) return;
    int axis = horizontal() ? 0 : 1;
    // The handle travels only over the part of the bar it does not cover: a bar of 200 with size
    // 0.25 leaves 150, so a move of 30 changes the value by 0.2.
    float travel = (axis == 0 ? at.rect.width : at.rect.height) * (1 - clamp01(size));
    if (travel <= 0) return;
    float change = (now[axis] - before[axis]) / travel;
    set_value(value_ + (reversed(direction) ? -change : change));
}

void Scrollbar::before_layout() {
    UiRect* handle = handle_rect.get();
    if (!handle) return;
    int axis = horizontal() ? 0 : 1;
    float s = clamp01(size), moved = value_ * (1 - s);
    // A value of 0.25 with size 0.2 gives anchors 0.2..0.4, or mirrored 0.6..0.8 when reversed.
    handle->anchor_min[axis] = reversed(direction) ? 1 - moved - s : moved;
    handle->anchor_max[axis] = reversed(direction) ? 1 - moved : moved + s;
}

void Scrollbar::bind(TypeBuilder<Scrollbar>& t) {
    RF_FIELDS(t, size, direction, interactable, handle_rect);
    RF_PROPERTIES(t, value);
    RF_METHODS(t, set_value, value);
}
RF_COMPONENT(Scrollbar)

}  // namespace rf
