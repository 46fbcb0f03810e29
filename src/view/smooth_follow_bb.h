// Chase camera: stands behind its target at a fixed distance, shifted by a fixed offset, and
// looks at it. Snaps every frame, but never below the solid surface under that point; once the target
// itself is under a surface (a sinking wreck) it stays put and looks at the surface above the target.
#pragma once
#include <cstdint>

#include "platform/core/engine.h"

namespace rf {

class SmoothFollowBB : public Component {
  public:
    Ref<SceneObject> target;
    int32_t distance = 0;
    // A world-space offset subtracted from the position (not angles).
    float RotationX = 0, RotationY = 0, RotationZ = 0;

    void on_late_frame() override;
    static void bind(TypeBuilder<SmoothFollowBB>& t);
};

}  // namespace rf
