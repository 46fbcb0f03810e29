#include "mission/level_manager.h"

#include "platform/services/prefs_service.h"

namespace rf {

void LevelManager::on_create() {
    const int n = engine().service<Prefs>().get_int("LevelLoad");
    if (n < 1 || n > 10) return;  // no mission chosen: nothing is shown
    const size_t i = size_t(n - 1);
    Levels.at(i)->set_active(true);
    Transform& marker = Plane_positions.at(i)->transform();
    plane->transform().set_position(marker.position());
    // Mission 1 keeps the aircraft's rotation as placed in the scene.
    if (n >= 2) plane->transform().set_rotation(marker.rotation());
    if (n == 10) nextButton->set_active(false);
}

void LevelManager::bind(TypeBuilder<LevelManager>& t) {
    RF_FIELDS(t, Levels, Plane_positions, plane, nextButton);
}
RF_COMPONENT(LevelManager)

}  // namespace rf
