// A scene-set triple that nothing reads; kept so the layouts that carry it load.
#pragma once
#include "platform/core/engine.h"

namespace rf {

class lockRot : public Component {
  public:
    float av = 0, bv = 0, cv = 0;
    static void bind(TypeBuilder<lockRot>& t);
};

}  // namespace rf
