// Sliders.
#pragma once
#include "platform/ui/widget.h"

namespace rf {

enum class SliderDirection { left_to_right, right_to_left, bottom_to_top, top_to_bottom };

// A value in [min_value, max_value], set by code or by a pointer pressed or dragged along its rect.
class Slider : public Widget {
  public:
    bool interactable = true;
    bool whole_numbers = false;
    SliderDirection direction = SliderDirection::left_to_right;
    Ref<UiRect> fill_rect;    // stretched from the start to the value
    Ref<UiRect> handle_rect;  // placed at the value

    float value() const { return clamp_value(value_); }
    void set_value(float v) { value_ = clamp_value(v); }
    float min_value() const { return min_; }
    float max_value() const { return max_; }
    // Changing the range keeps the value inside it.
    void set_min_value(float v);
    void set_max_value(float v);
    // 0..1 across the range.
    float normalized_value() const;
    void set_normalized_value(float n);

    unsigned pointer_events() const override { return pointer_down_events | drag_events; }
    void pointer_down(const PointerEvent& e) override { follow(e); }
    void drag(const PointerEvent& e) override { follow(e); }
    bool drag_threshold() const override { return false; }
    void before_layout() override;
    static void bind(TypeBuilder<Slider>& t);

  private:
    float clamp_value(float v) const;
    void follow(const PointerEvent& e);
    float value_ = 0, min_ = 0, max_ = 1;
};

template <>
struct EnumNames<SliderDirection> {
    static constexpr std::pair<SliderDirection, const char*> values[] = {
        {SliderDirection::left_to_right, "left_to_right"},
        {SliderDirection::right_to_left, "right_to_left"},
        {SliderDirection::bottom_to_top, "bottom_to_top"},
        {SliderDirection::top_to_bottom, "top_to_bottom"}};
};

}  // namespace rf
