// The base of the widget kinds: pointer events, graphics, masks.
#pragma once
#include "platform/ui/canvas.h"

namespace rf {

enum PointerEventKind : unsigned {
    pointer_down_events = 1,
    pointer_up_events = 2,
    click_events = 4,
    drag_events = 8
};

struct PointerEvent {
    int pointer_id = 0;
    Vec2 position{0};        // pixels, origin lower-left
    Vec2 press_position{0};  // where the pointer went down
    Vec2 delta{0};           // movement since the last event of this pointer, pixels
};

// Base of the components that draw under a canvas or take pointer events.
class Widget : public Component {
  public:
    // Bits of PointerEventKind this widget takes.
    virtual unsigned pointer_events() const { return 0; }
    virtual void pointer_down(const PointerEvent&) {}
    virtual void pointer_up(const PointerEvent&) {}
    virtual void pointer_click(const PointerEvent&) {}
    // A press that may become a drag.
    virtual void potential_drag(const PointerEvent&) {}
    virtual void begin_drag(const PointerEvent&) {}
    virtual void drag(const PointerEvent&) {}
    virtual void end_drag(const PointerEvent&) {}
    // Before the object's children are laid out (a slider places its fill and handle).
    virtual void before_layout() {}
    // False: a press drags at once, without the few pixels of slack that keep taps from dragging.
    virtual bool drag_threshold() const { return true; }
};

// How a button on the same object shows its graphic.
enum class WidgetState { normal, pressed, disabled };

// A widget that draws: colour, and whether it takes pointers.
class Graphic : public Widget {
  public:
    Color color;
    bool raycast_target = true;
    Color state_tint;                         // set by a button on the same object: pressed or disabled look
    WidgetState state = WidgetState::normal;  // set by that button too

    Color shown_color() const;
    virtual void draw(const UiPlacement& at, int screen_height, std::vector<OverlayItem>& out) const = 0;
};

// Widgets under it show only inside its rect, and pointers outside that rect pass them by (a scroll
// view's viewport). Quads are cut to the rect; labels that reach outside it show while their centre
// lies inside; turned widgets are kept or dropped whole.
class RectMask : public Widget {};

}  // namespace rf
