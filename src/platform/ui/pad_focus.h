// Menus by game pad: the d-pad moves a visible focus frame between the buttons a finger could tap
// now, and A presses the focused one through hit testing, as a tap at its centre would.
#pragma once
#include <vector>

#include "platform/core/service.h"
#include "platform/render/render_frame.h"
#include "platform/ui/button.h"

namespace rf {

class PadFocus : public Service {
  public:
    explicit PadFocus(Engine& engine) : Service(engine) {}

    // The focused button, or null (no d-pad pressed yet, or the button went away).
    SceneObject* focused() const;
    // The frame around the focused button.
    void draw(std::vector<OverlayItem>& out) const;

    void begin_frame() override;
    void app_reset() override { focus_ = {}; }

  private:
    Ref<SceneObject> focus_;
};

}  // namespace rf
