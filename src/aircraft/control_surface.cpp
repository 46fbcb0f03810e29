// Control surfaces on the steering the flight controller flies by (the stick, keys, pad and tilt
// as the settings shape them), or on the bare stick where no controller runs.
#include "aircraft/control_surface.h"

#include "aircraft/aircraft_handle.h"
#include "aircraft/heli_controller.h"
#include "mission/game_manager.h"

namespace rf {

void ControlSurface::on_start() {
    rest_ = transform().local_rotation();
}

void ControlSurface::on_frame() {
    const float dt = float(engine().clock().delta_time());
    if (dt <= 0 || Game_Manager::isFailed) return;
    const HeliController* flight = HeliController::Instance();
    const Vec2 stick = flight ? flight->steering() : Aircraft_Handle::position;
    angle = lerp(angle, glm::dot(deflection, stick), rate * dt);
    transform().set_local_rotation(rest_ * glm::angleAxis(angle * k_deg_to_rad, Vec3(1, 0, 0)));
}

void ControlSurface::bind(TypeBuilder<ControlSurface>& t) {
    RF_FIELDS(t, deflection, rate, angle);
}
RF_COMPONENT(ControlSurface)

}  // namespace rf
