// A menu button's page change that is not one of the menu component's own: shows some objects and
// hides others with a click (the carousel page is entered and left this way).
#pragma once
#include <vector>

#include "platform/core/engine.h"

namespace rf {

class PageSwitch : public Component {
  public:
    std::vector<Ref<SceneObject>> show;
    std::vector<Ref<SceneObject>> hide;

    void apply();
    static void bind(TypeBuilder<PageSwitch>& t);
};

}  // namespace rf
