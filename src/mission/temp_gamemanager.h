// Holds references to the mission's three dialog panels; nothing reads them.
#pragma once
#include "platform/core/engine.h"

namespace rf {

class Temp_Gamemanager : public Component {
  public:
    Ref<SceneObject> completeDialogue;
    Ref<SceneObject> failedDialogue;
    Ref<SceneObject> pauseDialogue;
    static void bind(TypeBuilder<Temp_Gamemanager>& t);
};

}  // namespace rf
