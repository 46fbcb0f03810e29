// Spins a prop at a fixed rate about its own axes.
#pragma once
#include "platform/core/engine.h"

namespace rf {

class RotationScript : public Component {
  public:
    // Degrees per second about the local x, y, z axes.
    Vec3 rotation{0};

    void on_frame() override;
    static void bind(TypeBuilder<RotationScript>& t);
};

}  // namespace rf
