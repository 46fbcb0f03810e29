// Hides one object when the scene calls Disable (an animation's end, a button).
#pragma once
#include "platform/core/engine.h"

namespace rf {

class DisableObject : public Component {
  public:
    Ref<SceneObject> ob;

    void Disable();
    static void bind(TypeBuilder<DisableObject>& t);
};

}  // namespace rf
