// Steering and engine state for the objective levels' vehicle.
#include "objective/objective_stick.h"

#include <algorithm>

namespace rf {

void ObjectiveStick::on_create() {
    // A new level starts level and with the engine running.
    position = {0, 0};
    engineOn = true;
}

void ObjectiveStick::press(float x, float y) {
    position = {std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f)};
}

void ObjectiveStick::release() {
    position = {0, 0};
}

void ObjectiveStick::engineToggle() {
    engineOn = !engineOn;
}

void ObjectiveStick::bind(TypeBuilder<ObjectiveStick>& t) {
    t.static_field("position", &position)
        .static_field("engineOn", &engineOn)
        .method("press", &ObjectiveStick::press)
        .method("release", &ObjectiveStick::release)
        .method("engineToggle", &ObjectiveStick::engineToggle);
}

RF_COMPONENT(ObjectiveStick)

}  // namespace rf
