// Steering and engine state for the objective levels' vehicle.
#include "objective/objective_stick.h"

#include <algorithm>

namespace rf {

void ObjectiveStick::on_create() {
    // A new level starts level and with the engine running.
    position = {0, 0};
    engineOn = true;
}

void ObjectiveStick::on_start() {
    show_engine_state();
}

void ObjectiveStick::show_engine_state() {
    if (Text* caption = engineCaption.get()) caption->text = engineOn ? "ENGINE: ON" : "ENGINE: OFF";
    if (UiImage* face = engineFace.get())
        face->color = engineOn ? Color{0.45f, 0.9f, 0.5f, 1} : Color{0.95f, 0.45f, 0.4f, 1};
}

void ObjectiveStick::press(float x, float y) {
    position = {std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f)};
}

void ObjectiveStick::release() {
    position = {0, 0};
}

void ObjectiveStick::engineToggle() {
    engineOn = !engineOn;
    show_engine_state();
}

void ObjectiveStick::bind(TypeBuilder<ObjectiveStick>& t) {
    RF_STATICS(t, position, engineOn);
    RF_FIELDS(t, engineCaption, engineFace);
    RF_METHODS(t, press, release, engineToggle);
}

RF_COMPONENT(ObjectiveStick)

}  // namespace rf
