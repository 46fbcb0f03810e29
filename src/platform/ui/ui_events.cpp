// Pointer dispatch: touches become press, release, click and drag events on the topmost raycast
// target, handed to the nearest object up the hierarchy whose widgets take that kind of event.
#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/services/input.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_affine.h"
#include "platform/ui/widget.h"

namespace rf {
namespace {
constexpr float k_drag_threshold = 10;  // pixels a press moves before it counts as a drag

Widget* as_widget(const std::unique_ptr<Component>& c) {
    return ui::kind_of(*c) & ui::widget_kind ? static_cast<Widget*>(c.get()) : nullptr;
}

bool takes(const SceneObject& o, unsigned kind) {
    for (auto& c : o.components())
        if (Widget* w = as_widget(c); w && w->active_and_enabled() && (w->pointer_events() & kind))
            return true;
    return false;
}

SceneObject* handler_for(SceneObject* o, unsigned kind) {
    for (; o; o = o->parent())
        if (takes(*o, kind)) return o;
    return nullptr;
}

// Every live widget of the object that takes the kind, each inside the engine's guard.
template <class F>
void send(SceneObject* o, unsigned kind, const char* hook, F&& f) {
    if (!o) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : o->components())
        if (Widget* w = as_widget(c); w && w->active_and_enabled() && (w->pointer_events() & kind))
            targets.emplace_back(w);
    for (auto& ref : targets)
        if (auto* w = static_cast<Widget*>(ref.get()); w && w->active_and_enabled())
            o->engine().guard(*w, hook, [&] { f(*w); });
}

bool any_without_threshold(const SceneObject& o) {
    for (auto& c : o.components())
        if (Widget* w = as_widget(c); w && (w->pointer_events() & drag_events) && !w->drag_threshold())
            return true;
    return false;
}
}  // namespace

void Ui::begin_frame() {
    layout();
    const Input& input = engine_.service<Input>();
    for (const Touch& t : input.touches()) {
        switch (t.phase) {
            case TouchPhase::began:
                press(t.finger_id, t.position);
                break;
            case TouchPhase::moved:
                move(t.finger_id, t.position);
                break;
            case TouchPhase::stationary:
                break;
            case TouchPhase::ended:
                release(t.finger_id, t.position, false);
                break;
            case TouchPhase::cancelled:
                release(t.finger_id, t.position, true);
                break;
        }
    }
    // The mouse is finger 0, unless a back end already feeds it as touch 0 (desktop does).
    bool touch0 = std::any_of(input.touches().begin(), input.touches().end(),
                              [](const Touch& t) { return t.finger_id == 0; });
    if (touch0) {
        mouse_down_ = false;
        return;
    }
    Vec2 at = input.mouse_position();
    if (input.mouse_button_down(0)) {
        press(0, at);
        mouse_down_ = true;
    } else if (mouse_down_ && input.mouse_button_held(0) && pointers_.count(0) &&
               pointers_[0].position != at) {
        move(0, at);
    }
    if (mouse_down_ && input.mouse_button_up(0)) {
        release(0, at, false);
        mouse_down_ = false;
    }
}

// Handlers may hide or destroy objects: targets are held as Refs and looked up again after every
// call, and the layout is marked stale so the next hit test sees the change.
void Ui::press(int id, Vec2 position) {
    if (pointers_.count(id)) release(id, pointers_[id].position, true);
    Pointer p;
    p.press_position = p.position = position;
    PointerEvent e{id, position, position, Vec2(0)};
    SceneObject* over = hit_laid_out(position);
    Ref<SceneObject> down = over ? handler_for(over, pointer_down_events) : nullptr;
    if (over) {
        p.pressed = down ? down : Ref<SceneObject>(handler_for(over, click_events));
        p.dragged = handler_for(over, drag_events);
    }
    pointers_[id] = p;
    if (down) {
        send(down.get(), pointer_down_events, "pointer_down", [&](Widget& w) { w.pointer_down(e); });
        dirty_ = true;
    }
    if (SceneObject* drag = p.dragged.get())
        send(drag, drag_events, "potential_drag", [&](Widget& w) { w.potential_drag(e); });
}

void Ui::move(int id, Vec2 position) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    PointerEvent e{id, position, p.press_position, position - p.position};
    p.position = position;
    if (!p.dragged) return;
    if (!p.dragging) {
        bool far = glm::length(position - p.press_position) >= k_drag_threshold;
        if (!far && !any_without_threshold(*p.dragged)) return;
        p.dragging = true;
        send(p.dragged.get(), drag_events, "begin_drag", [&](Widget& w) { w.begin_drag(e); });
        dirty_ = true;
        if (p.pressed.get() != p.dragged.get()) {
            // The drag takes the pointer over from the press: no click follows.
            send(p.pressed.get(), pointer_up_events, "pointer_up", [&](Widget& w) { w.pointer_up(e); });
            p.pressed = {};
            p.eligible_for_click = false;
        }
    }
    send(p.dragged.get(), drag_events, "drag", [&](Widget& w) { w.drag(e); });
    dirty_ = true;
}

SceneObject* Ui::release(int id, Vec2 position, bool cancelled) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return nullptr;
    if (position != it->second.position && !cancelled) move(id, position);
    Pointer p = it->second;
    pointers_.erase(id);
    PointerEvent e{id, position, p.press_position, Vec2(0)};
    SceneObject* clicked = nullptr;
    if (p.pressed) {
        send(p.pressed.get(), pointer_up_events, "pointer_up", [&](Widget& w) { w.pointer_up(e); });
        dirty_ = true;
        SceneObject* over = cancelled || !p.eligible_for_click ? nullptr : hit_laid_out(position);
        if (over && p.pressed && handler_for(over, click_events) == p.pressed.get()) {
            send(p.pressed.get(), click_events, "pointer_click", [&](Widget& w) { w.pointer_click(e); });
            clicked = p.pressed.get();
            dirty_ = true;
        }
    }
    if (p.dragging && p.dragged) {
        send(p.dragged.get(), drag_events, "end_drag", [&](Widget& w) { w.end_drag(e); });
        dirty_ = true;
    }
    return clicked;
}

SceneObject* Ui::click_at(Vec2 point) {
    // An id no finger uses, so a click from the console leaves real touches alone.
    constexpr int k_console_pointer = -1000;
    layout();
    press(k_console_pointer, point);
    return release(k_console_pointer, point, false);
}

}  // namespace rf
