// Shows a propeller's blurred disc in place of its blades while the aircraft flies at
// `blur_speed` or faster (the flight controller's speed); the blades show below it, once the
// mission has failed, and where no flight controller runs (the hangar).
#pragma once
#include "platform/render/render.h"

namespace rf {

class PropellerBlur : public Component {
  public:
    Ref<MeshRenderer> blades;
    Ref<MeshRenderer> disc;
    float blur_speed = 0.3f;

    void on_frame() override;
    static void bind(TypeBuilder<PropellerBlur>& t);
};

}  // namespace rf
