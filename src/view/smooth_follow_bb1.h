// Front camera: stands ahead of its target and 7 units below it, looking back at it.
#pragma once
#include <cstdint>

#include "platform/core/engine.h"

namespace rf {

class SmoothFollowBB1 : public Component {
  public:
    Ref<SceneObject> target;
    int32_t distance = 0;

    void on_late_frame() override;
    static void bind(TypeBuilder<SmoothFollowBB1>& t);
};

}  // namespace rf
