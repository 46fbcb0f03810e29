// The level list's scrollbar stepper.
#include "frontend/scrollbar_incrementer.h"

#include "platform/services/prefs_service.h"

namespace rf {

void ScrollbarIncrementer::on_create() {
    Instance = this;
}

void ScrollbarIncrementer::on_start() {
    isCallOnce = true;
}

void ScrollbarIncrementer::on_frame() {
    if (!isCallOnce) return;
    // The steps are uneven on purpose: the cards are not evenly spaced along the list.
    static constexpr float positions[9] = {0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.75f, 0.8f, 0.9f, 1.0f};
    const int32_t lock_level = engine().service<Prefs>().get_int("LockLevel");
    // The saved level n picks entry n - 1, so LockLevel 6 sets the bar to 0.75. A value outside 1
    // to 9 matches no n and leaves the bar where it is.
    for (int32_t n = 1; n <= 9; ++n)
        if (lock_level == n) Target->set_value(clamp01(positions[n - 1]));
    // Cleared after the first pass, so later frames return at once and don't undo the player's own
    // scrolling.
    isCallOnce = false;
}

void ScrollbarIncrementer::move(float delta, float end) {
    if (!Target || !TheOtherButton) {
        log_error("Setup ScrollbarIncrementer first!");
        return;
    }
    const float value = clamp01(Target->value() + delta);
    Target->set_value(value);
    // The clamp makes the end value exact, so comparing floats works here: from 0.95 a step of
    // 0.118 gives 1.068, clamped to 1, which equals end and greys this button.
    if (Button* own = object().get_component<Button>()) own->interactable = value != end;
    TheOtherButton->interactable = true;
}

void ScrollbarIncrementer::Increment() {
    move(Step, 1);
}

void ScrollbarIncrementer::Decrement() {
    move(-Step, 0);
}

void ScrollbarIncrementer::bind(TypeBuilder<ScrollbarIncrementer>& t) {
    RF_STATICS(t, Instance);
    RF_FIELDS(t, Target, TheOtherButton, Step, isCallOnce);
    RF_METHODS(t, Increment, Decrement);
}
RF_COMPONENT(ScrollbarIncrementer)

}  // namespace rf
