// Shows the chosen mission's layout and puts the aircraft at its start marker when the scene is
// created, before the mission manager starts.
#pragma once
#include <vector>

#include "platform/core/engine.h"

namespace rf {

class LevelManager : public Component {
  public:
    std::vector<Ref<SceneObject>> Levels;
    std::vector<Ref<SceneObject>> Plane_positions;
    Ref<SceneObject> plane;
    Ref<SceneObject> nextButton;

    void on_create() override;
    static void bind(TypeBuilder<LevelManager>& t);
};

}  // namespace rf
