/*
 * Switches between two meshes every frame from the shared flight controller's speed, so one is
 * turned on as the other goes off; either reference may be empty.
 */
#include "aircraft/propeller_blur.h"

#include "aircraft/heli_controller.h"
#include "mission/game_manager.h"

namespace rf {

void PropellerBlur::on_frame() {
    const HeliController* flight = HeliController::Instance();
    const bool fast = flight && flight->speed >= blur_speed && !Game_Manager::isFailed;
    if (blades) blades->set_enabled(!fast);
    if (disc) disc->set_enabled(fast);
}

void PropellerBlur::bind(TypeBuilder<PropellerBlur>& t) {
    RF_FIELDS(t, blades, disc, blur_speed);
}
RF_COMPONENT(PropellerBlur)

}  // namespace rf
