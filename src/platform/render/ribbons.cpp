// Ribbons made by code and trails left by moving objects.
#include "platform/render/ribbons.h"

#include <algorithm>

namespace rf {

// Hands this object to the Renderer service once, at creation, so ribbons put in later need no
// further registration.
void RibbonRenderer::on_create() {
    engine().service<Renderer>().add(*this);
}

void RibbonRenderer::bind(TypeBuilder<RibbonRenderer>& t) {
    RF_FIELDS(t, layer);
}
RF_COMPONENT(RibbonRenderer)

void TrailRenderer::on_start() {
    // A RibbonRenderer already on the object is taken over, and on_late_frame() then replaces
    // whatever ribbons it held.
    out_ = object().get_component<RibbonRenderer>();
    if (!out_) out_ = object().add_component<RibbonRenderer>();
    out_->layer = layer;
}

void TrailRenderer::on_late_frame() {
    const float dt = float(engine().clock().delta_time());
    const bool low = graphics_quality(engine()) == GraphicsQuality::low;
    const float life = low ? lifetime * 0.5f : lifetime;
    // With the default fields, low quality gives a life of 0.75 s and a spacing of 4 units instead
    // of 1.5 s and 2.
    const float spacing = low ? min_distance * 2 : min_distance;
    for (Point& p : points_) p.age += dt;
    while (!points_.empty() && points_.front().age >= life) points_.pop_front();
    // A strand's oldest point gone, the next one begins it.
    if (!points_.empty()) points_.front().starts_strand = true;
    const Vec3 here = transform().position();
    if (emitting) {
        // The newest point (the head) follows the object; the one behind it stays once the head is
        // `spacing` away, and a new head goes on.
        if (!was_emitting_ || points_.empty() || points_.back().starts_strand) {
            // A fresh strand needs a fixed first point and a moving head. If expiry left the old
            // head as the strand's first point, that one serves as the fixed point and only a head
            // is added.
            if (!was_emitting_ || points_.empty()) points_.push_back({here, 0, true});
            points_.push_back({here, 0, false});
        } else {
            // The age goes back to 0 as well, so the head does not grow old while emission lasts.
            points_.back() = {here, 0, false};
            // Index size() - 2 exists here: the front point starts a strand and the back one does
            // not, so there are at least two.
            if (glm::length(here - points_[points_.size() - 2].position) >= spacing)
                points_.push_back({here, 0, false});
        }
    }
    was_emitting_ = emitting;
    if (out_) out_->ribbons = strands(life);
}

std::vector<Ribbon> TrailRenderer::strands(float life) const {
    std::vector<Ribbon> out;
    Ribbon current;
    current.additive = additive;
    auto close = [&] {
        // A strand of one point has no length to draw and is dropped.
        if (current.points.size() >= 2) out.push_back(current);
        current.points.clear();
    };
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
        // With the default widths, a point 0.75 s into a life of 1.5 s has t = 0.5 and width 0.4 +
        // 0.8 * 0.5 = 0.8.
        const float t = std::clamp(it->age / life, 0.0f, 1.0f);
        const Color c{start_color.r + (end_color.r - start_color.r) * t,
                      start_color.g + (end_color.g - start_color.g) * t,
                      start_color.b + (end_color.b - start_color.b) * t,
                      start_color.a + (end_color.a - start_color.a) * t};
        current.points.push_back({it->position, start_width + (end_width - start_width) * t, c});
        if (it->starts_strand) close();
    }
    close();
    return out;
}

void TrailRenderer::on_disable() {
    // A trail enabled again starts a new strand where the object is then, not joined to where it
    // was.
    clear();
}

void TrailRenderer::clear() {
    points_.clear();
    was_emitting_ = false;
    if (out_) out_->ribbons.clear();
}

void TrailRenderer::bind(TypeBuilder<TrailRenderer>& t) {
    RF_FIELDS(t, emitting, lifetime, min_distance, start_width, end_width, start_color, end_color, additive,
              layer);
}
RF_COMPONENT(TrailRenderer)

}  // namespace rf
