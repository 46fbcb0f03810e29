// The objective levels' on-screen flight controls: hold buttons that steer, and the engine switch.
// The vehicle is created at run time, so the buttons talk to this scene component and the vehicle
// reads its class-level state.
#pragma once
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

namespace rf {

class ObjectiveStick : public Component {
  public:
    // Steering, each axis -1..1; (0, 0) when released.
    static inline Vec2 position{0, 0};
    static inline bool engineOn = true;
    // The engine switch's caption and face, which show whether the engine runs.
    Ref<Text> engineCaption;
    Ref<UiImage> engineFace;

    void on_create() override;
    void on_start() override;
    // x: -1 left, 1 right; y: -1 dive, 1 climb.
    void press(float x, float y);
    void release();
    void engineToggle();
    static void bind(TypeBuilder<ObjectiveStick>& t);

  private:
    void show_engine_state();
};

}  // namespace rf
