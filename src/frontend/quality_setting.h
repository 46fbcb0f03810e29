// The Settings page's graphics quality row: each tap steps low, medium, high and round again, stores
// the choice under "GraphicsQuality" and shows it. The renderer reads it every frame.
#pragma once
#include "platform/ui/text.h"

namespace rf {

class QualitySetting : public Component {
  public:
    Ref<Text> value;  // shows the stored preset

    void on_enable() override;
    void nextQuality();

    static void bind(TypeBuilder<QualitySetting>& t);

  private:
    void show_value();
};

}  // namespace rf
