// Scrollbars.
#pragma once
#include "platform/ui/widget.h"

namespace rf {

class ScrollView;

enum class ScrollbarDirection { left_to_right, right_to_left, bottom_to_top, top_to_bottom };

// A value 0..1 with a handle of `size` (fraction of the bar); linked both ways to a scroll view
// that names it.
class Scrollbar : public Widget {
  public:
    bool interactable = true;
    ScrollbarDirection direction = ScrollbarDirection::left_to_right;
    float size = 0.2f;
    Ref<UiRect> handle_rect;

    float value() const { return clamp01(value_); }
    // Clamped to 0..1; moves the linked scroll view.
    void set_value(float v);
    void set_value_without_notify(float v);
    bool horizontal() const {
        return direction == ScrollbarDirection::left_to_right ||
               direction == ScrollbarDirection::right_to_left;
    }

    unsigned pointer_events() const override { return drag_events; }
    void drag(const PointerEvent& e) override;
    bool drag_threshold() const override { return false; }
    void before_layout() override;
    static void bind(TypeBuilder<Scrollbar>& t);

  private:
    friend class ScrollView;
    float value_ = 0;
    Ref<ScrollView> linked_;
};

template <>
struct EnumNames<ScrollbarDirection> {
    static constexpr std::pair<ScrollbarDirection, const char*> values[] = {
        {ScrollbarDirection::left_to_right, "left_to_right"},
        {ScrollbarDirection::right_to_left, "right_to_left"},
        {ScrollbarDirection::bottom_to_top, "bottom_to_top"},
        {ScrollbarDirection::top_to_bottom, "top_to_bottom"}};
};

}  // namespace rf
