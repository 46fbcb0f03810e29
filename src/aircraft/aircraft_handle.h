// The on-screen stick: a finger that lands on the handle latches it, the handle follows the finger
// within a square around its rest place, and the displacement is published as `position`.
#pragma once
#include <vector>

#include "platform/ui/gui_texture.h"

namespace rf {

struct Boundary {
    Vec2 min{0};
    Vec2 max{0};
};

class Aircraft_Handle : public Component {
  public:
    static inline Ref<Aircraft_Handle> instance;
    static Aircraft_Handle* Instance() { return instance.get(); }
    static inline std::vector<Ref<Aircraft_Handle>> joysticks;
    static inline bool enumeratedJoysticks = false;
    // The stick output: x right, y up, each -1..1; (0, 0) when released.
    static inline Vec2 position{0};

    bool touchPad = false;
    float touchPadPressed = 0.15f;
    float touchPadReleased = 0.025f;
    Rect touchZone;
    float maximumOffset = 0.5f;
    // The handle's side never shrinks below this on a screen that reports its density.
    float minimumMillimetres = 9;
    Vec2 deadZone{0};
    bool normalize = false;
    bool roundVertical = false;
    bool roundHorizontal = false;
    float roundThreshold = 0.5f;
    int32_t lastFingerId = -1;
    Ref<GuiTexture> gui;
    Rect defaultRect;
    Boundary guiBoundary;
    Vec2 guiTouchOffset{0};
    Vec2 guiCenter{0};
    bool isjoystickanionce = false;
    bool istutoriallevel = false;
    TextureRef joy_Texture;

    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_start() override;
    void on_frame() override;

    void ResetJoystick();
    void LatchedFinger(int32_t fingerId);
    float RoundPosition(float value) const;
    void Disable();

    static void bind(TypeBuilder<Aircraft_Handle>& t);

  private:
    float shape_axis(float raw, float dead, bool round) const;
    Rect rest_rect() const;
};

}  // namespace rf
