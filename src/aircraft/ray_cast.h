// Probes the surface under the aircraft every 0.7 s: water or land, and whether land is close.
#pragma once
#include "platform/physics/physics.h"

namespace rf {

class rayCast : public Component {
  public:
    static inline bool isWater = false;
    static inline bool isLandDistance = false;

    float distance = 0;
    Vec3 myPos{0};
    Ref<SceneObject> rayEmiter;

    void on_start() override;
    void raycaster();
    static void bind(TypeBuilder<rayCast>& t);
};

}  // namespace rf
