#include "aircraft/ray_cast.h"

namespace rf {

void rayCast::on_start() {
    rayEmiter = engine().find_with_tag("rayEm");
    call_repeating("raycaster", 0.7, 0.7);
}

void rayCast::raycaster() {
    myPos = rayEmiter->transform().position();
    auto hit = engine().service<Physics>().raycast(transform().position(), -transform().up());
    if (!hit) return;  // both flags keep their values
    if (hit->collider && hit->collider->object().tag() == "Water") {
        isWater = true;
        return;
    }
    isWater = false;
    // The ray starts at the probe, but the land distance is measured from the emitter.
    distance = glm::length(hit->point - myPos);
    isLandDistance = distance < 2.4f;
}

void rayCast::bind(TypeBuilder<rayCast>& t) {
    RF_STATICS(t, isWater, isLandDistance);
    RF_FIELDS(t, distance, myPos, rayEmiter);
    RF_METHODS(t, raycaster);
}
RF_COMPONENT(rayCast)

}  // namespace rf
