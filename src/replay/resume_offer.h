// The splash's offer to go on with a run the game was stopped in: "Resume mission N?" with YES and
// NO. While it shows, the splash's loader waits; with nothing to resume it stays hidden and the
// splash loads the menu as it always does.
#pragma once
#include "frontend/slider_mgr.h"
#include "platform/ui/text.h"

namespace rf {

class ResumeOffer : public Component {
  public:
    Ref<SceneObject> panel;  // the question and its buttons, hidden in the scene
    Ref<Text> question;
    Ref<SplashManager> loader;  // the splash's loader, which waits for the answer

    void on_create() override;
    void onYesClick();
    void onNoClick();
    static void bind(TypeBuilder<ResumeOffer>& t);

  private:
    void go_on_loading();
    void show_progress(bool shown);
};

}  // namespace rf
