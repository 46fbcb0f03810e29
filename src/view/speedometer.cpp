#include "view/speedometer.h"

#include <algorithm>
#include <cstdio>

namespace rf {

void speedometer::on_start() {
    kph = 0;
    spText = speedText->get_component<Text>();
}

void speedometer::on_frame() {
    // The landing ending removes the aircraft's body: from then on the speed reads 0.
    const RigidBody* body = object().get_component<RigidBody>();
    const double v = body ? glm::length(body->velocity()) : 0.0;
    // The figure follows the frame time, so it depends on the frame rate.
    kph = v * 3.6 * engine().clock().delta_time();
    displayV = float(kph) * 10;
    char label[32];
    std::snprintf(label, sizeof label, "%.3f", double(displayV));
    spText->text = label;
    speedMov = displayV * 2;
}

void speedometer::on_gui() {
    const float w = float(gui::screen_width()), h = float(gui::screen_height());
    // A square of 0.15 W from 0.75 H leaves the bottom edge on screens wider than 5:3: there it
    // shrinks to the quarter of the height left, needle and all.
    const float side = std::min(0.15f * w, 0.25f * h);
    gui::draw_texture(Rect{0.45f * w, 0.75f * h, side, side}, dialTex);
    const Vec2 pivot{0.45f * w + 0.5f * side, 0.75f * h + 0.5f * side};
    const float t = std::clamp(speedMov / topSpeed, 0.0f, 1.0f);
    gui::rotate_around_pivot(stopAngle + (topSpeedAngle - stopAngle) * t, pivot);
    gui::draw_texture(
        Rect{pivot.x, pivot.y - float(needleTex.height() / 2), 0.4f * side, float(needleTex.height()) * 0.5f},
        needleTex);
}

void speedometer::bind(TypeBuilder<speedometer>& t) {
    RF_FIELDS(t, kph, displayV, dialTex, needleTex, topSpeed, stopAngle, topSpeedAngle, speedMov, speedText,
              spText);
}
RF_COMPONENT(speedometer)

}  // namespace rf
