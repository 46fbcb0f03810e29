// The menu backdrop's aircraft follows the hangar's choice.
#include "frontend/selected_vehicle_model.h"

#include "platform/services/prefs_service.h"

namespace rf {

void SelectedVehicleModel::on_frame() {
    const bool hidden = hidden_while && hidden_while->active_in_hierarchy();
    const int32_t selected = hidden ? k_none : engine().service<Prefs>().get_int("SelectedVehicle");
    if (selected == shown_) return;
    shown_ = selected;
    // An index without a model (a store from another build) shows the first one.
    const size_t show = selected >= 0 && size_t(selected) < planes.size() ? size_t(selected) : 0;
    for (size_t i = 0; i < planes.size(); ++i)
        if (planes[i]) planes[i]->set_active(!hidden && i == show);
}

void SelectedVehicleModel::bind(TypeBuilder<SelectedVehicleModel>& t) {
    RF_FIELDS(t, planes, hidden_while);
}
RF_COMPONENT(SelectedVehicleModel)

}  // namespace rf
