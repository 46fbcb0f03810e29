// Front camera, late in the frame like the chase camera.
#include "view/smooth_follow_bb1.h"

namespace rf {

void SmoothFollowBB1::on_late_frame() {
    SceneObject* followed = target.get();
    if (!followed) return;
    Transform& t = followed->transform();
    transform().set_position(t.position() + glm::normalize(t.forward()) * float(distance) + Vec3(0, -7, 0));
    transform().look_at(t.position());
}

void SmoothFollowBB1::bind(TypeBuilder<SmoothFollowBB1>& t) {
    RF_FIELDS(t, target, distance);
}

RF_COMPONENT(SmoothFollowBB1)

}  // namespace rf
