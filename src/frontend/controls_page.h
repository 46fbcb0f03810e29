// The Controls page, reached from Settings: sensitivity (rate and expo), dead zone, pitch inversion,
// the stick's side, tilt steering with its re-centre, handling by aircraft, and the display's frame
// cap and frame-time read-out, and the best run's ghost. Every change is stored at once under the
// settings' own preference keys.
#pragma once
#include "aircraft/control_settings.h"
#include "frontend/display_settings.h"
#include "platform/ui/text.h"

namespace rf {

class ControlsPage : public Component {
  public:
    // The page itself and the Settings page it comes from and goes back to.
    Ref<SceneObject> settingsPanel;
    // Value labels, one per row.
    Ref<Text> rateValue, expoValue, deadZoneValue, invertValue, sideValue, tiltValue, handlingValue, capValue,
        frameTimeValue, ghostValue;

    void on_enable() override;

    void openControls();
    void closeControls();
    // Steps in percent.
    void changeRate(int32_t delta);
    void changeExpo(int32_t delta);
    void changeDeadZone(int32_t delta);
    void toggleInvert();
    void toggleSide();
    void toggleTilt();
    void toggleHandling();
    void recentreTilt();
    void nextFrameCap();
    void toggleFrameTime();
    // The ghost of the mission's best run beside the player: on unless switched off.
    void toggleGhost();

    static void bind(TypeBuilder<ControlsPage>& t);

  private:
    void store(ControlSettings s);
    void store(DisplaySettings s);
    void show_values();
};

}  // namespace rf
