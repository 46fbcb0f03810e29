// Self-removing effects and markers.
#include "mission/destroy_this.h"

namespace rf {

void destroyThis::on_start() {
    // destroyMe is looked up by its text, so a rename must change this string and RF_METHODS
    // together.
    call_later("destroyMe", 2);
}

void destroyThis::destroyMe() {
    engine().destroy(&object());
}

void destroyThis::bind(TypeBuilder<destroyThis>& t) {
    RF_METHODS(t, destroyMe);
}

RF_COMPONENT(destroyThis)

}  // namespace rf
