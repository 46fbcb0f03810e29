// Shows the aircraft the player has chosen ("SelectedVehicle") among its models and hides the others:
// the menu's backdrop flies it. A plain model: no flight, collision or sound components of its own.
#pragma once
#include <vector>

#include "platform/core/engine.h"

namespace rf {

class SelectedVehicleModel : public Component {
  public:
    std::vector<Ref<SceneObject>> planes;

    void on_frame() override;
    static void bind(TypeBuilder<SelectedVehicleModel>& t);

  private:
    int32_t shown_ = -1;
};

}  // namespace rf
