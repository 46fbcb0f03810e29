// Removes its own object 2 s after it starts.
#pragma once
#include "platform/core/engine.h"

namespace rf {

class destroyThis : public Component {
  public:
    void on_start() override;
    void destroyMe();
    static void bind(TypeBuilder<destroyThis>& t);
};

}  // namespace rf
