// Direction indicator: turns about its z axis by the angle between the aircraft's position (as a
// direction from the world origin) and each target's forward direction; the last target decides.
#pragma once
#include <vector>

#include "platform/core/engine.h"

namespace rf {

class indictorDir : public Component {
  public:
    std::vector<Ref<SceneObject>> targets;
    Ref<SceneObject> player_obj;
    // The aircraft's last position.
    Vec3 player{0};
    // The last computed angle, degrees (0 to 180).
    float angleVal = 0;

    void on_frame() override;
    static void bind(TypeBuilder<indictorDir>& t);
};

}  // namespace rf
