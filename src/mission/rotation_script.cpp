// Steady prop spin on game time (stands still while the game is paused).
#include "mission/rotation_script.h"

namespace rf {

void RotationScript::on_frame() {
    transform().rotate(rotation * float(engine().clock().delta_time()), Space::self);
}

void RotationScript::bind(TypeBuilder<RotationScript>& t) {
    RF_FIELDS(t, rotation);
}

RF_COMPONENT(RotationScript)

}  // namespace rf
