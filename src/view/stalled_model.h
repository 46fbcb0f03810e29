// On the model shown once the engine has stopped in the air: of its still copies of the aircraft
// (propeller stopped), it shows the one matching the flown model and hides the others.
#pragma once
#include <vector>

#include "platform/core/engine.h"

namespace rf {

class StalledModel : public Component {
  public:
    std::vector<Ref<SceneObject>> models;  // the flying models, the flown one shown
    std::vector<Ref<SceneObject>> stills;  // one for each of `models`, in the same order

    void on_enable() override;
    static void bind(TypeBuilder<StalledModel>& t);
};

}  // namespace rf
