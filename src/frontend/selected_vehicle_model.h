// Shows the aircraft the player has chosen ("SelectedVehicle") among its models and hides the others:
// the menu's backdrop flies it. A plain model: no flight, collision or sound components of its own.
// While `hidden_while` is active (the hangar's turntable) it shows none: one aircraft on screen.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/engine.h"

namespace rf {

class SelectedVehicleModel : public Component {
  public:
    std::vector<Ref<SceneObject>> planes;
    Ref<SceneObject> hidden_while;

    void on_frame() override;
    static void bind(TypeBuilder<SelectedVehicleModel>& t);

  private:
    static constexpr int32_t k_none = INT32_MIN;  // what is "shown" while hidden
    int32_t shown_ = -1;
};

}  // namespace rf
