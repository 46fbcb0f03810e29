// The objective levels' pointer to their goal: an arrow before the chase camera that turns to the
// next gate still to pass, or to the finish once every gate is passed, with the distance to it.
#pragma once
#include "objective/game_controller_script.h"
#include "platform/ui/text.h"

namespace rf {

class ObjectivePointer : public Component {
  public:
    Ref<GameControllerScript> controller;
    // The drawn arrow and the distance readout; shown only while the level is played.
    Ref<SceneObject> arrow;
    Ref<Text> distanceText;

    // The first gate still to pass, else the finish; null when the scene has no goal.
    SceneObject* target() const;
    void on_late_frame() override;
    static void bind(TypeBuilder<ObjectivePointer>& t);
};

}  // namespace rf
