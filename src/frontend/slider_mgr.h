// The scene loader: sliderMgr stores the build index to load and shows its loading object, whose
// SplashManager loads that scene in the background with a progress bar, survives the change and
// removes itself once the new scene is in.
#pragma once
#include <memory>

#include "platform/scene/scenes.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace rf {

class sliderMgr : public Component {
  public:
    static inline int32_t levelIndex = 1;
    Ref<SceneObject> loadingSlider;

    void enableSlider(int32_t index);
    static void bind(TypeBuilder<sliderMgr>& t);
};

class SplashManager : public Component {
  public:
    Ref<Slider> loadingSlider;
    Ref<Text> loadingText;
    bool ifHaveLoadingText = false;
    std::shared_ptr<SceneLoad> loading;
    // In a window, the app's first load waits this many real seconds after the loader's first frame
    // (a tap ends the wait), so the splash is seen. Headless runs never wait.
    float minimumShowTime = 0;

    void on_start() override;
    void on_frame() override;
    static void bind(TypeBuilder<SplashManager>& t);

  private:
    Sequence load_sequence();
    bool hold_splash() const;
    static inline bool first_load_done_ = false;
    Sequence text_animation();
    bool text_started_ = false;
};

}  // namespace rf
