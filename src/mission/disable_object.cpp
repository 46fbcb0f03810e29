// Hides an object on request.
#include "mission/disable_object.h"

namespace rf {

void DisableObject::Disable() {
    ob->set_active(false);
}

void DisableObject::bind(TypeBuilder<DisableObject>& t) {
    RF_FIELDS(t, ob);
    RF_METHODS(t, Disable);
}

RF_COMPONENT(DisableObject)

}  // namespace rf
