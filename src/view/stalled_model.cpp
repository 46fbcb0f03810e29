// The still model follows whichever aircraft is flown.
#include "view/stalled_model.h"

namespace rf {

void StalledModel::on_enable() {
    for (size_t i = 0; i < stills.size(); ++i)
        if (stills[i]) stills[i]->set_active(i < models.size() && models[i] && models[i]->active_self());
}

void StalledModel::bind(TypeBuilder<StalledModel>& t) {
    RF_FIELDS(t, models, stills);
}
RF_COMPONENT(StalledModel)

}  // namespace rf
