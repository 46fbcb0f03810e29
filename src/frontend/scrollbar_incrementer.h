// An arrow button beside the level list's scrollbar: each press moves the bar by a fixed step and
// greys the button that reached its end; on the first frame it scrolls to the newest open mission.
#pragma once
#include "platform/ui/button.h"
#include "platform/ui/scrollbar.h"

namespace rf {

class ScrollbarIncrementer : public Component {
  public:
    // The most recently created one; nothing in the game reads it.
    static inline Ref<ScrollbarIncrementer> Instance;

    Ref<Scrollbar> Target;
    Ref<Button> TheOtherButton;
    float Step = 0.118f;
    bool isCallOnce = false;

    void on_create() override;
    void on_start() override;
    void on_frame() override;

    void Increment();
    void Decrement();

    static void bind(TypeBuilder<ScrollbarIncrementer>& t);

  private:
    // Moves the bar by delta; the own button stays interactable unless the bar is now at `end`.
    void move(float delta, float end);
};

}  // namespace rf
