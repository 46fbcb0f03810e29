// Tilt relative to a resting pose: the device's acceleration minus the one stored at calibration.
#pragma once
#include "platform/core/engine.h"

namespace rf {

class AccelerometerCalibrator : public Component {
  public:
    // Acceleration of the resting pose, in units of gravity.
    static inline Vec3 FirstInput{0};
    // Current acceleration minus FirstInput; kept while the component is disabled.
    static inline Vec3 CalliberatedInput{0};

    // Takes the current acceleration as the resting pose.
    static void Calliberate();

    void on_start() override;
    void on_frame() override;
    static void bind(TypeBuilder<AccelerometerCalibrator>& t);
};

}  // namespace rf
