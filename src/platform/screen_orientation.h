// The screen's orientation as the game reads it, and the rect-resized hook when it turns.
#pragma once
#include "platform/service.h"

namespace rf {

enum class ScreenOrientation { unknown, portrait, landscape };

class Orientation : public Service {
  public:
    explicit Orientation(Engine& engine);
    ScreenOrientation current() const { return current_; }
    // A turn tells every live component that its screen rectangle changed.
    void set(ScreenOrientation orientation);
    void app_reset() override;

  private:
    ScreenOrientation current_;
};

const char* orientation_name(ScreenOrientation orientation);

}  // namespace rf
