// Buttons (click bindings, interactable, tint by state) and pointer-event bindings.
#include "platform/ui/button.h"

#include "platform/ui/ui_affine.h"
#include "platform/ui/widget.h"

namespace rf {

// Turns a click into the button's bindings, and in before_layout writes the button's state and
// tint into the first graphic component on the same object. The pointer handlers in the header set
// pressed_; this code only reads it.
void Button::pointer_click(const PointerEvent&) {
    if (interactable) invoke(on_click);
}

void Button::before_layout() {
    for (auto& c : object().components())
        if (ui::kind_of(*c) & ui::graphic_kind) {
            auto* graphic = static_cast<Graphic*>(c.get());
            graphic->state = !interactable ? WidgetState::disabled
                             : pressed_    ? WidgetState::pressed
                                           : WidgetState::normal;
            // Disabled wins over pressed, because pointer_down sets pressed_ without looking at
            // interactable.
            graphic->state_tint = !interactable ? disabled_color : pressed_ ? pressed_color : normal_color;
            return;
        }
}

void Button::bind(TypeBuilder<Button>& t) {
    RF_FIELDS(t, interactable, on_click, normal_color, pressed_color, disabled_color);
}
RF_COMPONENT(Button)

void PointerEvents::bind(TypeBuilder<PointerEvents>& t) {
    RF_FIELDS(t, on_pointer_down, on_pointer_up);
}
RF_COMPONENT(PointerEvents)

}  // namespace rf
