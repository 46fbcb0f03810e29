// Billboard: turns about the vertical axis so its back faces the current target, moving on to the
// next target of its list when the current one is gone.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/engine.h"

namespace rf {

class LookAtTarget : public Component {
  public:
    std::vector<Ref<SceneObject>> target;
    int32_t index = 0;

    void on_create() override;
    void on_frame() override;
    static void bind(TypeBuilder<LookAtTarget>& t);
};

}  // namespace rf
