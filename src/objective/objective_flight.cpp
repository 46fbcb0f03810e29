// Moves the vehicle each fixed step; the body is kinematic, so triggers still see it.
#include "objective/objective_flight.h"

#include <algorithm>

#include "aircraft/control_input.h"
#include "objective/objective_stick.h"

namespace rf {

void ObjectiveFlight::on_start() {
    const Vec3 euler = transform().euler();
    // Starting from the placed yaw keeps the first step from snapping the vehicle to heading 0.
    heading = euler.y;
    pitch = 0;
}

void ObjectiveFlight::on_fixed_step() {
    GameControllerScript* script = controller.get();
    // With the engine off the vehicle hangs where it is, as nothing else here moves it.
    if (!script || script->currentState != GameControllerScript::isGamePlay || !ObjectiveStick::engineOn)
        return;
    const Vec2 keys = ControlInput::frame(engine()).stick;
    const float dt = float(engine().clock().delta_time());
    // Stick and keys add up, so both at full right still give 1.
    const float x = std::clamp(ObjectiveStick::position.x + keys.x, -1.0f, 1.0f);
    const float y = std::clamp(ObjectiveStick::position.y + keys.y, -1.0f, 1.0f);
    heading += x * turnRate * dt;
    // Full climb (y = 1) aims at -30 degrees, reached from level in about 0.67 s.
    pitch = move_towards(pitch, -y * maxPitch, pitchRate * dt);
    transform().set_euler({pitch, heading, -x * maxBank});
    // forward() is read after set_euler, so the move follows the new attitude.
    Vec3 p = transform().position() + transform().forward() * (speed * dt);
    p.y = std::min(p.y, ceiling);
    transform().set_position(p);
}

void ObjectiveFlight::bind(TypeBuilder<ObjectiveFlight>& t) {
    RF_FIELDS(t, controller, speed, turnRate, maxPitch, pitchRate, maxBank, ceiling, heading, pitch);
}

RF_COMPONENT(ObjectiveFlight)

}  // namespace rf
