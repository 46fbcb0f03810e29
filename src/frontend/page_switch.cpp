// Page changes bound to menu buttons.
#include "frontend/page_switch.h"

#include "audio/play_sound.h"

namespace rf {

void PageSwitch::apply() {
    PlaySound::Instance().PlayButtonSound();
    for (auto& o : hide) o->set_active(false);
    for (auto& o : show) o->set_active(true);
}

void PageSwitch::bind(TypeBuilder<PageSwitch>& t) {
    RF_FIELDS(t, show, hide);
    RF_METHODS(t, apply);
}
RF_COMPONENT(PageSwitch)

}  // namespace rf
