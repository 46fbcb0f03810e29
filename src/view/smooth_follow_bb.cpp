// Chase camera, late in the frame so it sees where the target moved this frame.
#include "view/smooth_follow_bb.h"

#include "view/camera_clearance.h"

namespace rf {

void SmoothFollowBB::on_late_frame() {
    SceneObject* followed = target.get();
    if (!followed) return;
    Transform& t = followed->transform();
    // A wreck sinking into the ground or the sea: the camera stays where it stood and watches the spot
    // where it went in, instead of following it down and filling the screen with the surface.
    const Vec3 spot = clear_of_surface(engine(), t.position(), followed);
    if (spot.y > t.position().y + k_clearance) {
        transform().look_at(spot);
        return;
    }
    Vec3 behind = glm::normalize(t.forward()) * float(distance) + Vec3(RotationX, RotationY, RotationZ);
    Vec3 position = t.position() - behind;
    // The formula's point may lie under the ground or the sea (a crash, a dive, a low pass): the camera
    // then rises just above the surface instead of showing it from inside.
    transform().set_position(clear_of_surface(engine(), position, followed));
    transform().look_at(t.position());
}

void SmoothFollowBB::bind(TypeBuilder<SmoothFollowBB>& t) {
    RF_FIELDS(t, target, distance, RotationX, RotationY, RotationZ);
}

RF_COMPONENT(SmoothFollowBB)

}  // namespace rf
