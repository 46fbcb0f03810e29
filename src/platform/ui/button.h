// Buttons and pointer-event bindings.
#pragma once
#include <vector>

#include "platform/ui/widget.h"

namespace rf {

// Calls its bindings when tapped (pressed and released on it) while interactable.
class Button : public Widget {
  public:
    // Checked when a click arrives and when the tint is chosen; pressed_ still follows the pointer
    // while this is false.
    bool interactable = true;
    std::vector<Binding> on_click;
    Color normal_color{1, 1, 1, 1};
    Color pressed_color{0.78f, 0.78f, 0.78f, 1};
    // The same grey as pressed_color, so by default only the halved alpha tells a disabled button
    // from a pressed one.
    Color disabled_color{0.78f, 0.78f, 0.78f, 0.5f};

    bool pressed() const { return pressed_; }
    unsigned pointer_events() const override {
        return pointer_down_events | pointer_up_events | click_events;
    }
    void pointer_down(const PointerEvent&) override { pressed_ = true; }
    void pointer_up(const PointerEvent&) override { pressed_ = false; }
    void pointer_click(const PointerEvent&) override;
    void before_layout() override;
    // Clears the press, so that a button disabled while held does not look pressed when it is
    // enabled again.
    void on_disable() override { pressed_ = false; }
    static void bind(TypeBuilder<Button>& t);

  private:
    bool pressed_ = false;
};

// Press and release bindings (a hold button).
class PointerEvents : public Widget {
  public:
    std::vector<Binding> on_pointer_down;
    std::vector<Binding> on_pointer_up;

    // Leaves out click_events: the bindings run on the press and the release themselves.
    unsigned pointer_events() const override { return pointer_down_events | pointer_up_events; }
    void pointer_down(const PointerEvent&) override { invoke(on_pointer_down); }
    void pointer_up(const PointerEvent&) override { invoke(on_pointer_up); }
    static void bind(TypeBuilder<PointerEvents>& t);
};

}  // namespace rf
