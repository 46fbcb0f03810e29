// The mission carousel: a scroll view that glides to the nearest card when a drag ends, steps one
// card with wrap-around, grows the current card, shows its text and lock state, and plays it
// through the scene loader.
#pragma once
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/scroll_view.h"

namespace rf {

class ScrollRectSnap : public Component {
  public:
    int32_t screens = 1;
    bool snapInV = true;
    bool snapInH = true;
    bool enableScaling = true;
    float scrollSpeed = 2;
    std::vector<Ref<UiRect>> items;
    std::vector<Ref<SceneObject>> levels;
    std::vector<Ref<SceneObject>> LockedLevels;
    std::vector<Ref<SceneObject>> missionText;
    Ref<SceneObject> loadingImage;
    Ref<SceneObject> nextBtn;
    Ref<SceneObject> backBtn;
    int32_t index = 1;

    Ref<ScrollView> scroll;
    float stepSize = 0;
    std::vector<float> points;
    bool LerpH = false;
    bool LerpV = false;
    float targetH = 0;
    float targetV = 0;
    float scrollSpeedLst = 1;
    int32_t unlocked = 0;

    void on_start() override;
    void on_frame() override;

    void DragEnd();
    void OnDrag();
    void NextItem();
    void PreviousItem();
    void playGame();

    // Index of the element nearest f; ties go to the lower index, an empty array gives 0.
    static int32_t FindNearest(float f, const std::vector<float>& array);

    static void bind(TypeBuilder<ScrollRectSnap>& t);

  private:
    void showMission();
};

}  // namespace rf
