// Ads: a panel of link buttons of which one at a time is shown, switched at random every 3 s
// while the panel is enabled.
#pragma once
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace rf {

class Ads : public Component {
  public:
    std::vector<Ref<SceneObject>> buttons;

    void on_enable() override;
    void on_disable() override;

    void ShowAd();
    void OpenUrl(std::string url);

    static void bind(TypeBuilder<Ads>& t);
};

}  // namespace rf
