// Holds its object's local rotation at its starting angles while the object is at or below
// height 20. It also eases tilt angles from the player's tilt, which nothing uses yet.
#pragma once
#include "platform/core/engine.h"

namespace rf {

class CamController : public Component {
  public:
    // Local Euler angles at start, degrees.
    Vec3 startPos{0};

    void on_start() override;
    void on_frame() override;
    static void bind(TypeBuilder<CamController>& t);

    // The eased tilt angles, degrees (x from tilt y, y and z from tilt x).
    Vec3 tilt_angles() const { return tilt_angles_; }

  private:
    Vec3 tilt_input() const;
    Vec3 tilt_angles_{0};
};

}  // namespace rf
