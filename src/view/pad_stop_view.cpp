/*
 * Each late frame sets the camera on a circle around the target and aims it there, beginning again
 * from the target's heading whenever the view has been off.
 */
#include "view/pad_stop_view.h"

#include <cmath>

#include "platform/render/render.h"
#include "view/camera_clearance.h"

namespace rf {

void PadStopView::on_late_frame() {
    const Camera* camera = object().get_component<Camera>();
    SceneObject* watched = target.get();
    if (!camera || !camera->enabled() || !watched) {
        shown_ = false;
        return;
    }
    const Transform& t = watched->transform();
    // A heading of 90 starts the circle at 130 degrees; after that the target's own turning no
    // longer shifts the angle.
    if (!shown_) {
        shown_ = true;
        angle_ = t.euler().y + 40;  // ahead and to the right of the nose
    } else {
        angle_ += turn_rate * float(engine().clock().delta_time());
    }
    const float a = glm::radians(angle_);
    const Vec3 point = t.position() + Vec3(std::sin(a) * distance, height, std::cos(a) * distance);
    transform().set_position(clear_of_surface(engine(), point, watched));
    transform().look_at(t.position());
}

void PadStopView::bind(TypeBuilder<PadStopView>& t) {
    RF_FIELDS(t, target, distance, height, turn_rate);
}

RF_COMPONENT(PadStopView)

}  // namespace rf
