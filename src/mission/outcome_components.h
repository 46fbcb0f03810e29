// The loading screen's timed bar and the time-up offer's real-time countdown.
#pragma once
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

namespace rf {

class loadingbar : public Component {
  public:
    Ref<UiImage> loadbar;
    float loadtime = 1;
    void on_start() override;
    void on_frame() override;
    void loadlevel() {}
    static void bind(TypeBuilder<loadingbar>& t);
};

class TimeScript : public Component {
  public:
    Ref<Text> text;
    void on_enable() override;
    void on_disable() override;
    Sequence startTime();
    void OnButtonClick();
    static void bind(TypeBuilder<TimeScript>& t);
};

}  // namespace rf
