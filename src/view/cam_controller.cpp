// Camera that levels itself near the ground.
#include "view/cam_controller.h"

#include "aircraft/accelerometer_calibrator.h"
#include "platform/services/app_service.h"
#include "platform/services/input.h"

namespace rf {

void CamController::on_start() {
    startPos = transform().local_euler();
    tilt_angles_ = startPos;
}

Vec3 CamController::tilt_input() const {
    if (engine().service<App>().platform() == PlatformKind::phone)
        return AccelerometerCalibrator::CalliberatedInput;
    auto& input = engine().service<Input>();
    return {input.axis("Horizontal"), input.axis("Vertical"), 0};
}

void CamController::on_frame() {
    float dt = float(engine().clock().delta_time());
    Vec3 tilt = tilt_input();
    // Kept up to date for a tilting view above the ground; whether to apply them is still open.
    tilt_angles_.x = lerp_angle(tilt_angles_.x, tilt.y * 45, dt * 1.75f);
    tilt_angles_.y = lerp_angle(tilt_angles_.y, tilt.x * 70, dt * 1.5f);
    tilt_angles_.z = lerp_angle(tilt_angles_.z, tilt.x * 50, dt * 1.5f);
    if (transform().position().y <= 20) transform().set_local_euler(startPos);
}

void CamController::bind(TypeBuilder<CamController>& t) {
    RF_FIELDS(t, startPos);
}

RF_COMPONENT(CamController)

}  // namespace rf
