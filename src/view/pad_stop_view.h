// The camera of the pad stop: while its camera is switched on it circles the stopped aircraft slowly,
// from a front quarter and kept above the ground and the sea, wherever the mission put its pad.
#pragma once
#include "platform/core/engine.h"

namespace rf {

class PadStopView : public Component {
  public:
    Ref<SceneObject> target;
    float distance = 30;
    float height = 10;
    float turn_rate = 10;  // degrees a second

    void on_late_frame() override;
    static void bind(TypeBuilder<PadStopView>& t);

  private:
    bool shown_ = false;
    float angle_ = 0;  // degrees about the target, 0 on its +z side
};

}  // namespace rf
