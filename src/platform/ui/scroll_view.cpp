// Scroll views: content dragged inside a viewport, normalized positions, inertia, elastic edges
// and the scrollbars that follow them.
#include "platform/ui/scroll_view.h"

#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/ui_affine.h"
#include "platform/ui/widget.h"

namespace rf {

namespace {
// Over-stretching past an edge pulls back harder the further it goes.
float rubber_delta(float over, float view_size) {
    if (view_size <= 0) return 0;
    // The stretch left showing, with the sign of over; it grows ever more slowly and stays below
    // view_size. In a view of 100, an over of 50 gives about 21.6 and an over of 100 about 35.5.
    return (1 - 1 / (std::abs(over) * 0.55f / view_size + 1)) * view_size * (over < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards target, reaching it in about smooth_time seconds.
float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt) {
    // The lower bound keeps the division for omega finite when the elasticity is 0.
    smooth_time = std::max(0.0001f, smooth_time);
    float omega = 2 / smooth_time, x = omega * dt;
    // Approximates exp(-x), so the step stays stable for long frames too.
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when out has passed the target from either side; it is then pinned there and the
    // velocity becomes 0.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

UiPlacement viewport_placement(const ScrollView& s, const Ref<UiRect>& viewport) {
    return viewport ? placement_of(viewport->object()) : placement_of(s.object());
}
}  // namespace

ScrollView::Bounds ScrollView::view_bounds() const {
    Rect r = viewport_placement(*this, viewport).rect;
    return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

ScrollView::Bounds ScrollView::content_bounds(bool padded) const {
    if (!content) return {};
    UiPlacement view = viewport_placement(*this, viewport), own = content->placement();
    Affine2 to_view;
    if (!ui::invert(view.frame, to_view)) return {};
    // Goes from the content's own space to the screen and back into the viewport's space, so both
    // bounds can be compared even when the two are scaled or rotated differently.
    Rect r = ui::bounds(own.rect, to_view * own.frame);
    Bounds b{{r.x, r.y}, {r.x + r.width, r.y + r.height}};
    if (padded) {
        // Content smaller than the view behaves as if it filled the view about its pivot.
        Vec2 excess = view_bounds().size() - b.size();
        for (int axis = 0; axis < 2; ++axis)
            if (excess[axis] > 0) {
                // A content 60 high in a view of 100 with pivot y 1 has an excess of 40, all of it
                // added below, so its top edge is the one held against the view.
                b.min[axis] -= excess[axis] * content->pivot[axis];
                b.max[axis] += excess[axis] * (1 - content->pivot[axis]);
            }
    }
    return b;
}

Vec2 ScrollView::content_position() const {
    return content_bounds(false).min;
}

// How far the content, once moved by delta, must still move to cover the view again; zero on axes
// that are covered or switched off. With a view of 0..100 and content at -50..150, a delta of 80
// puts the content's min at 30, so the offset is -30.
Vec2 ScrollView::offset_for(Vec2 delta) const {
    Vec2 offset{0};
    if (movement_type == MovementType::unrestricted || !content) return offset;
    Bounds view = view_bounds(), c = content_bounds();
    bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) continue;
        float lo = view.min[axis] - (c.min[axis] + delta[axis]);
        float hi = view.max[axis] - (c.max[axis] + delta[axis]);
        // The padded bounds are at least as large as the view, so the content cannot leave a gap
        // at both ends. The small tolerance keeps rounding from counting as a gap.
        if (lo < -0.001f)
            offset[axis] = lo;
        else if (hi > 0.001f)
            offset[axis] = hi;
    }
    return offset;
}

void ScrollView::move_content(Vec2 delta, bool all_axes) {
    if (!content) return;
    if (!all_axes) {
        if (!horizontal) delta.x = 0;
        if (!vertical) delta.y = 0;
    }
    if (delta == Vec2(0)) return;
    // The content's anchored position lives in its parent's space.
    UiPlacement view = viewport_placement(*this, viewport);
    const SceneObject* parent = content->object().parent();
    Affine2 parent_frame = parent ? placement_of(*parent).frame : Affine2{};
    Affine2 from_screen;
    if (!ui::invert(parent_frame, from_screen)) return;
    // The delta passes from viewport space to the screen and on to the parent's space by the
    // linear parts only, since a displacement must not pick up the frames' translations.
    content->anchored_position += ui::apply_linear(from_screen, ui::apply_linear(view.frame, delta));
}

float ScrollView::normalized(int axis) const {
    Bounds view = view_bounds(), c = content_bounds();
    float hidden = c.size()[axis] - view.size()[axis];
    // Nothing is hidden on this axis, so there is no range to divide by and the answer is one end
    // or the other.
    if (hidden <= 1e-4f) return view.min[axis] > c.min[axis] ? 1.0f : 0.0f;
    // With a view of 0..100 and content at -50..150, 100 units are hidden and 50 of them lie
    // before the view, which gives 0.5.
    return (view.min[axis] - c.min[axis]) / hidden;
}

void ScrollView::set_normalized(int axis, float v) {
    if (!content) return;
    Bounds view = view_bounds(), c = content_bounds();
    float hidden = c.size()[axis] - view.size()[axis];
    // The inverse of normalized: with the view's min at 0 and 200 units hidden, v = 0.25 wants the
    // content's min at -50.
    float wanted_min = view.min[axis] - v * hidden;
    Vec2 delta{0};
    delta[axis] = wanted_min - c.min[axis];
    if (std::abs(delta[axis]) > 0.01f) {
        // Passes all_axes, so code can set a position even on an axis that dragging may not move.
        move_content(delta, true);
        velocity_[axis] = 0;
    }
    update_scrollbars(offset_for(Vec2(0)));
    // Keeps on_late_frame from measuring this jump as drag speed.
    previous_position_ = content_position();
}

void ScrollView::update_scrollbars(Vec2 offset) {
    Bounds view = view_bounds(), c = content_bounds();
    Scrollbar* bars[2] = {horizontal_scrollbar.get(), vertical_scrollbar.get()};
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis];
        if (!bar) continue;
        // Over-stretching shrinks the handle: a view of 100 over content of 200 gives 0.5, but 0.4
        // when stretched 20 past the edge.
        if (c.size()[axis] > 0)
            bar->size = clamp01((view.size()[axis] - std::abs(offset[axis])) / c.size()[axis]);
        // Must not notify: set_value would call back into set_normalized of the linked view, which
        // ends up here again.
        bar->set_value_without_notify(normalized(axis));
    }
}

bool ScrollView::local_point(Vec2 screen, Vec2& out) const {
    return viewport_placement(*this, viewport).to_local(screen, out);
}

void ScrollView::begin_drag(const PointerEvent& e) {
    // From where the finger went down, so the content follows it exactly.
    if (!content || !local_point(e.press_position, pointer_start_)) return;
    content_start_ = content_position();
    dragging_ = true;
}

void ScrollView::drag(const PointerEvent& e) {
    Vec2 local;
    if (dragging_ && local_point(e.position, local)) {
        // Measured from the start of the drag rather than from the last event, so edge corrections
        // do not add up over the drag.
        Vec2 target = content_start_ + (local - pointer_start_);
        Vec2 now = content_position();
        Vec2 offset = offset_for(target - now);
        target += offset;
        if (movement_type == MovementType::elastic) {
            Vec2 view = view_bounds().size();
            // The offset has brought target back to the edge; this lets it out again by the damped
            // stretch. In clamped mode it stays at the edge.
            for (int axis = 0; axis < 2; ++axis)
                if (offset[axis] != 0) target[axis] -= rubber_delta(offset[axis], view[axis]);
        }
        move_content(target - now);
    }
    invoke(on_drag);
}

void ScrollView::end_drag(const PointerEvent&) {
    // velocity_ is kept, so on_late_frame can carry the movement on after release.
    dragging_ = false;
    invoke(on_end_drag);
}

void ScrollView::on_enable() {
    // Gives the bar its way back to this view, which Scrollbar::set_value uses to scroll it.
    if (Scrollbar* bar = horizontal_scrollbar.get()) bar->linked_ = this;
    if (Scrollbar* bar = vertical_scrollbar.get()) bar->linked_ = this;
    previous_position_ = content_position();
    update_scrollbars(offset_for(Vec2(0)));
}

void ScrollView::on_disable() {
    // A bar that another view has linked to itself since then keeps that link.
    for (Scrollbar* bar : {horizontal_scrollbar.get(), vertical_scrollbar.get()})
        if (bar && bar->linked_.get() == this) bar->linked_ = {};
    dragging_ = false;
    velocity_ = Vec2(0);
}

void ScrollView::on_late_frame() {
    if (!content) return;
    float dt = float(engine().clock().unscaled_delta_time());
    // The measured drag speed below divides by dt.
    if (dt <= 0) return;
    Vec2 offset = offset_for(Vec2(0));
    if (!dragging_ && (offset != Vec2(0) || velocity_ != Vec2(0))) {
        Vec2 from = content_position(), to = from;
        for (int axis = 0; axis < 2; ++axis) {
            if (movement_type == MovementType::elastic && offset[axis] != 0) {
                // smooth_damp updates speed in place; anything under one unit per second is then
                // cut to 0 so the spring comes to rest.
                float speed = velocity_[axis];
                to[axis] = smooth_damp(from[axis], from[axis] + offset[axis], speed, elasticity, dt);
                velocity_[axis] = std::abs(speed) < 1 ? 0 : speed;
            } else if (inertia) {
                // The power makes the slowdown independent of the frame rate: at a rate of 0.135,
                // a speed of 1000 is 135 after one second however many frames it took.
                velocity_[axis] *= std::pow(deceleration_rate, dt);
                if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
                to[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0;
            }
        }
        // Cuts the step short at the edge, so coasting cannot carry clamped content past it.
        if (movement_type == MovementType::clamped) to += offset_for(to - from);
        move_content(to - from);
    }
    if (dragging_ && inertia) {
        Vec2 measured = (content_position() - previous_position_) / dt;
        // Smooths the speed that release will hand to inertia: a frame of 0.02 s takes in a fifth
        // of the new measurement, one of 0.1 s or longer all of it.
        velocity_ = glm::mix(velocity_, measured, std::min(dt * 10, 1.0f));
    }
    update_scrollbars(offset);
    // Comes after the move, so the next frame measures only what happens from here on.
    previous_position_ = content_position();
}

void ScrollView::bind(TypeBuilder<ScrollView>& t) {
    RF_FIELDS(t, content, viewport, horizontal, vertical, movement_type, elasticity, inertia,
              deceleration_rate, horizontal_scrollbar, vertical_scrollbar, on_drag, on_end_drag);
    RF_METHODS(t, set_horizontal_normalized_position, set_vertical_normalized_position,
               horizontal_normalized_position, vertical_normalized_position);
}
RF_COMPONENT(ScrollView)

}  // namespace rf
