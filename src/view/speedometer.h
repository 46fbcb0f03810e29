// The speed of the rigid body it sits on, as a label and as a needle on a dial in the GUI pass.
#pragma once
#include "platform/physics/physics.h"
#include "platform/render/gui.h"
#include "platform/ui/text.h"

namespace rf {

class speedometer : public Component {
  public:
    double kph = 0;
    float displayV = 0;
    TextureRef dialTex;
    TextureRef needleTex;
    float topSpeed = 100;
    float stopAngle = 0;
    float topSpeedAngle = 0;
    float speedMov = 0;
    Ref<SceneObject> speedText;
    Ref<Text> spText;

    void on_start() override;
    void on_frame() override;
    void on_gui() override;
    static void bind(TypeBuilder<speedometer>& t);
};

}  // namespace rf
