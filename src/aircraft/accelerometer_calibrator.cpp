// Tilt calibration on the aircraft root.
#include "aircraft/accelerometer_calibrator.h"

#include "platform/services/input.h"

namespace rf {

void AccelerometerCalibrator::Calliberate() {
    // Being static, this has no component to ask for its engine, so it goes through the current
    // one.
    FirstInput = Engine::current().service<Input>().acceleration();
}

void AccelerometerCalibrator::on_start() {
    FirstInput = engine().service<Input>().acceleration();
}

void AccelerometerCalibrator::on_frame() {
    // Taken per axis: a resting x of 0.1 and a current x of 0.4 give 0.3.
    CalliberatedInput = engine().service<Input>().acceleration() - FirstInput;
}

void AccelerometerCalibrator::bind(TypeBuilder<AccelerometerCalibrator>& t) {
    RF_STATICS(t, FirstInput, CalliberatedInput);
    t.method(
        "Calliberate", +[](AccelerometerCalibrator&) { Calliberate(); });
}

RF_COMPONENT(AccelerometerCalibrator)

}  // namespace rf
