// Scroll views.
#pragma once
#include <vector>

#include "platform/ui/scrollbar.h"

namespace rf {

enum class MovementType { unrestricted, elastic, clamped };

// Moves its content inside its viewport by dragging, with inertia and elastic edges. Normalized
// positions run 0..1: horizontal from the content's left end, vertical from its bottom end.
class ScrollView : public Widget {
  public:
    Ref<UiRect> content;
    Ref<UiRect> viewport;  // empty: the scroll view's own rect
    bool horizontal = true;
    bool vertical = true;
    MovementType movement_type = MovementType::elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float deceleration_rate = 0.135f;  // velocity kept after one second
    Ref<Scrollbar> horizontal_scrollbar;
    Ref<Scrollbar> vertical_scrollbar;
    std::vector<Binding> on_drag;
    std::vector<Binding> on_end_drag;

    float horizontal_normalized_position() const { return normalized(0); }
    void set_horizontal_normalized_position(float v) { set_normalized(0, v); }
    float vertical_normalized_position() const { return normalized(1); }
    void set_vertical_normalized_position(float v) { set_normalized(1, v); }
    Vec2 velocity() const { return velocity_; }
    void set_velocity(Vec2 v) { velocity_ = v; }
    bool dragging() const { return dragging_; }

    unsigned pointer_events() const override { return drag_events; }
    void potential_drag(const PointerEvent&) override { velocity_ = Vec2(0); }
    void begin_drag(const PointerEvent& e) override;
    void drag(const PointerEvent& e) override;
    void end_drag(const PointerEvent& e) override;
    // Links the scrollbars while enabled.
    void on_enable() override;
    void on_late_frame() override;
    void on_disable() override;
    static void bind(TypeBuilder<ScrollView>& t);

  private:
    struct Bounds {
        Vec2 min{0}, max{0};
        Vec2 size() const { return max - min; }
    };
    Bounds view_bounds() const;
    // In the viewport's own space; padded: grown to the view's size about the content's pivot.
    Bounds content_bounds(bool padded = true) const;
    Vec2 offset_for(Vec2 delta) const;
    float normalized(int axis) const;
    void set_normalized(int axis, float v);
    // Moves the content by a delta in the viewport's space, on the enabled axes only.
    void move_content(Vec2 delta, bool all_axes = false);
    Vec2 content_position() const;  // content min corner, viewport space
    void update_scrollbars(Vec2 offset);
    bool local_point(Vec2 screen, Vec2& out) const;

    Vec2 velocity_{0};
    bool dragging_ = false;
    Vec2 pointer_start_{0};
    Vec2 content_start_{0};
    Vec2 previous_position_{0};
};

template <>
struct EnumNames<MovementType> {
    static constexpr std::pair<MovementType, const char*> values[] = {
        {MovementType::unrestricted, "unrestricted"},
        {MovementType::elastic, "elastic"},
        {MovementType::clamped, "clamped"}};
};

}  // namespace rf
