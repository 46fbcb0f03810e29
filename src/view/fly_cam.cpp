// Fly-through camera over WaypointCam's loop.
#include "view/fly_cam.h"

#include "view/waypoint_cam.h"

namespace rf {

void FlyCam::on_frame() {
    const auto& waypoints = WaypointCam::waypoints;
    if (waypoints.empty()) return;
    // A newer, shorter loop may have replaced the one this camera was following.
    if (currentWaypoint < 0 || size_t(currentWaypoint) >= waypoints.size()) currentWaypoint = 0;
    Transform& own = transform();
    Vec3 p = waypoints[size_t(currentWaypoint)]->transform().position();
    Vec3 local = own.inverse_transform_point(p);
    float dt = float(engine().clock().delta_time());
    own.set_rotation(slerp(own.rotation(), look_rotation(p - own.position()), dt * rotateSpeed));
    own.set_position(own.position() + own.forward() * moveSpeed * dt);
    if (glm::length(local) < magnitudeMax) {
        ++currentWaypoint;
        if (size_t(currentWaypoint) >= waypoints.size()) currentWaypoint = 0;
    }
}

void FlyCam::bind(TypeBuilder<FlyCam>& t) {
    RF_FIELDS(t, currentWaypoint, rotateSpeed, moveSpeed, magnitudeMax);
}

RF_COMPONENT(FlyCam)

}  // namespace rf
