// Trails switched by the flight: the controller's boost and the aircraft's bank and speed.
#include "view/aircraft_trails.h"

#include <cmath>

#include "aircraft/heli_controller.h"

namespace rf {

void AircraftTrails::on_start() {
    last_position_ = transform().position();
    controller_ = object().get_component<HeliController>();
}

void AircraftTrails::on_late_frame() {
    const float dt = float(engine().clock().delta_time());
    if (dt <= 0) return;  // paused: the trails hold still
    const Vec3 here = transform().position();
    const bool moving = glm::length(here - last_position_) / dt >= minSpeed;
    last_position_ = here;
    if (boostSmoke) boostSmoke->emitting = moving && controller_ && controller_->isBoost;
    float bank = transform().euler().z;
    if (bank > 180) bank -= 360;
    for (const Ref<TrailRenderer>& tip : wingtips)
        if (tip) tip->emitting = moving && std::abs(bank) >= hardBank;
}

void AircraftTrails::bind(TypeBuilder<AircraftTrails>& t) {
    RF_FIELDS(t, boostSmoke, wingtips, hardBank, minSpeed);
}
RF_COMPONENT(AircraftTrails)

}  // namespace rf
