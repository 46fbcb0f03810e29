// Spins and drifts a prop by fixed amounts every frame, about and along its own axes.
#pragma once
#include "platform/core/engine.h"

namespace rf {

class Translate : public Component {
  public:
    // Degrees per frame.
    float RotationSpeedX = 0, RotationSpeedY = 0, RotationSpeedZ = 0;
    // Units per frame.
    float TranslationSpeedX = 0, TranslationSpeedY = 0, TranslationSpeedZ = 0;

    void on_frame() override;
    static void bind(TypeBuilder<Translate>& t);
};

}  // namespace rf
