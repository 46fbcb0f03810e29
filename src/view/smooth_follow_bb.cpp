// Chase camera, late in the frame so it sees where the target moved this frame.
#include "view/smooth_follow_bb.h"

namespace rf {

void SmoothFollowBB::on_late_frame() {
    SceneObject* followed = target.get();
    if (!followed) return;
    Transform& t = followed->transform();
    Vec3 behind = glm::normalize(t.forward()) * float(distance) + Vec3(RotationX, RotationY, RotationZ);
    transform().set_position(t.position() - behind);
    transform().look_at(t.position());
}

void SmoothFollowBB::bind(TypeBuilder<SmoothFollowBB>& t) {
    RF_FIELDS(t, target, distance, RotationX, RotationY, RotationZ);
}

RF_COMPONENT(SmoothFollowBB)

}  // namespace rf
