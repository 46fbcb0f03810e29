// Sliders: a clamped value, its fill and handle rects, and pointer dragging along the slider's rect.
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/ui/widget.h"

namespace rf {

// Keeps a value within a range and ties it to the pointer and the visuals. follow turns a pointer
// position into a fraction of the slider's length and hands it to set_normalized_value;
// before_layout turns the current value back into a fraction and writes it into the anchors of the
// fill and the handle. Both mirror the fraction for the reversed directions, so they must change
// together.
float Slider::clamp_value(float v) const {
    // The range may run either way, but std::clamp needs its lower bound first.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    return whole_numbers ? std::round(v) : v;
}

void Slider::set_min_value(float v) {
    min_ = v;
    value_ = clamp_value(value_);
}

void Slider::set_max_value(float v) {
    max_ = v;
    value_ = clamp_value(value_);
}

float Slider::normalized_value() const {
    // An empty range would divide by zero.
    if (max_ == min_) return 0;
    // Works for a falling range too: min 10, max 0 and value 7 give -3 / -10 = 0.3.
    return clamp01((value() - min_) / (max_ - min_));
}

void Slider::set_normalized_value(float n) {
    set_value(min_ + (max_ - min_) * clamp01(n));
}

void Slider::follow(const PointerEvent& e) {
    if (!interactable) return;
    UiPlacement at = placement_of(object());
    Vec2 local;
    if (!at.to_local(e.position, local)) return;
    const Rect& r = at.rect;
    bool horizontal =
        direction == SliderDirection::left_to_right || direction == SliderDirection::right_to_left;
    float length = horizontal ? r.width : r.height;
    if (length <= 0) return;
    float n = horizontal ? (local.x - r.x) / length : (local.y - r.y) / length;
    if (direction == SliderDirection::right_to_left || direction == SliderDirection::top_to_bottom) n = 1 - n;
    set_normalized_value(n);
}

void Slider::before_layout() {
    int axis =
        direction == SliderDirection::left_to_right || direction == SliderDirection::right_to_left ? 0 : 1;
    bool reverse = direction == SliderDirection::right_to_left || direction == SliderDirection::top_to_bottom;
    float n = normalized_value();
    if (UiRect* fill = fill_rect.get()) {
        // A fraction of 0.3 fills 0..0.3 of the parent, or 0.7..1 when reversed.
        fill->anchor_min[axis] = reverse ? 1 - n : 0;
        fill->anchor_max[axis] = reverse ? 1 : n;
    }
    // Both anchors meet in one point, so the handle's length along the slider comes from its
    // size_delta alone.
    if (UiRect* handle = handle_rect.get())
        handle->anchor_min[axis] = handle->anchor_max[axis] = reverse ? 1 - n : n;
}

void Slider::bind(TypeBuilder<Slider>& t) {
    RF_FIELDS(t, whole_numbers, direction, interactable, fill_rect, handle_rect);
    // The range before the value, so that a written value clamps against the written range.
    RF_PROPERTIES(t, min_value, max_value, value);
    RF_METHODS(t, set_value, value);
}
RF_COMPONENT(Slider)

}  // namespace rf
