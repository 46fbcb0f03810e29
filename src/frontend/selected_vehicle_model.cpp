// The menu backdrop's aircraft follows the hangar's choice.
#include "frontend/selected_vehicle_model.h"

#include "platform/services/prefs_service.h"

namespace rf {

void SelectedVehicleModel::on_frame() {
    const int32_t selected = engine().service<Prefs>().get_int("SelectedVehicle");
    if (selected == shown_) return;
    shown_ = selected;
    // An index without a model (a store from another build) shows the first one.
    const size_t show = selected >= 0 && size_t(selected) < planes.size() ? size_t(selected) : 0;
    for (size_t i = 0; i < planes.size(); ++i)
        if (planes[i]) planes[i]->set_active(i == show);
}

void SelectedVehicleModel::bind(TypeBuilder<SelectedVehicleModel>& t) {
    t.field("planes", &SelectedVehicleModel::planes);
}
RF_COMPONENT(SelectedVehicleModel)

}  // namespace rf
