// Camera views: chase and close are the follow camera with other numbers; orbit turns about the aircraft.
#include "view/camera_cycle.h"

#include <cmath>

#include "aircraft/control_input.h"
#include "platform/services/prefs_service.h"

namespace rf {

void CameraCycle::on_start() {
    chase_distance_ = follow->distance;
    chase_offset_ = {follow->RotationX, follow->RotationY, follow->RotationZ};
    const int32_t stored = engine().service<Prefs>().get_int(pref_key);
    view_ = stored >= 0 && stored < view_count ? stored : chase;
    apply();
}

void CameraCycle::on_frame() {
    if (ControlInput::frame(engine()).camera) cycle();
}

void CameraCycle::cycle() {
    view_ = (view_ + 1) % view_count;
    engine().service<Prefs>().set_int(pref_key, view_);
    apply();
}

void CameraCycle::apply() {
    SmoothFollowBB& f = *follow;
    f.set_enabled(view_ != orbit);
    f.distance = view_ == close ? int32_t(closeDistance) : chase_distance_;
    const Vec3 offset = view_ == close ? Vec3(0, -closeHeight, 0) : chase_offset_;
    f.RotationX = offset.x;
    f.RotationY = offset.y;
    f.RotationZ = offset.z;
    if (view_ == orbit && f.target) {
        // Start the orbit from behind the aircraft, where the chase view was.
        const Vec3 fwd = f.target->transform().forward();
        orbit_angle_ = std::atan2(-fwd.x, -fwd.z) * k_rad_to_deg;
    }
}

// Late, like the follow camera, so it sees where the aircraft moved this frame.
void CameraCycle::on_late_frame() {
    if (view_ != orbit || !follow || !follow->target) return;
    orbit_angle_ += orbitSpeed * float(engine().clock().delta_time());
    const float a = orbit_angle_ * k_deg_to_rad;
    const Vec3 centre = follow->target->transform().position();
    transform().set_position(centre +
                             Vec3(std::sin(a) * orbitRadius, orbitHeight, std::cos(a) * orbitRadius));
    transform().look_at(centre);
}

void CameraCycle::bind(TypeBuilder<CameraCycle>& t) {
    t.field("follow", &CameraCycle::follow)
        .field("closeDistance", &CameraCycle::closeDistance)
        .field("closeHeight", &CameraCycle::closeHeight)
        .field("orbitRadius", &CameraCycle::orbitRadius)
        .field("orbitHeight", &CameraCycle::orbitHeight)
        .field("orbitSpeed", &CameraCycle::orbitSpeed);
    t.method("cycle", &CameraCycle::cycle);
}

RF_COMPONENT(CameraCycle)

}  // namespace rf
