// A headless engine with one canvas, helpers that build widgets in code, and touches delivered
// through Input the way a back end delivers them.
#pragma once
#include <gtest/gtest.h>

#include "platform/core/codec.h"
#include "platform/services/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_image.h"
#include "support/spy.h"

namespace rf::test {

// Counts calls of its bound methods so tests can see bindings fire.
class Receiver : public Component {
  public:
    int32_t clicks = 0, downs = 0, ups = 0, drags = 0, drag_ends = 0, last_arg = 0;
    void clicked() { ++clicks; }
    void down() { ++downs; }
    void up() { ++ups; }
    void dragged() { ++drags; }
    void drag_ended() { ++drag_ends; }
    void note(int32_t n) { last_arg = n; }
    static void bind(TypeBuilder<Receiver>& t) {
        RF_METHODS(t, clicked, down, up, dragged, drag_ended, note);
    }
};

RF_COMPONENT(Receiver)

struct WidgetTest : ::testing::Test {
    Engine engine;
    Input& input = engine.service<Input>();
    Ui& ui = engine.service<Ui>();
    SceneObject* canvas_object = engine.create_object("Canvas");
    Canvas* canvas = canvas_object->add_component<Canvas>();
    SceneObject* receiver_object = engine.create_object("Receiver");
    Receiver* receiver = receiver_object->add_component<Receiver>();

    void screen(int w, int h) { engine.service<Screen>().set_size(w, h); }

    // A child with a UiRect: anchored at `anchor` (both corners), pivot centre, the given size.
    SceneObject* widget(const char* name, Vec2 anchor, Vec2 position, Vec2 size,
                        SceneObject* parent = nullptr) {
        SceneObject* o = engine.create_object(name, parent ? parent : canvas_object);
        UiRect* r = o->add_component<UiRect>();
        r->anchor_min = r->anchor_max = anchor;
        r->anchored_position = position;
        r->size_delta = size;
        return o;
    }
    Binding call(const char* method, Json args = Json::array()) {
        return {Ref<SceneObject>(receiver_object), method, std::make_shared<const Json>(std::move(args))};
    }
    Button* button(const char* name, Vec2 position, Vec2 size = {200, 80}, SceneObject* parent = nullptr) {
        SceneObject* o = widget(name, {0, 0}, position, size, parent);
        o->add_component<UiImage>();
        Button* b = o->add_component<Button>();
        b->on_click.push_back(call("clicked"));
        return b;
    }

    void step(int n = 1) { frames(engine, n); }
    void touch(TouchPhase phase, Vec2 p, int finger = 0) {
        input.touch(finger, phase, p);
        step();
    }
    void tap(Vec2 p, int finger = 0) {
        touch(TouchPhase::began, p, finger);
        touch(TouchPhase::ended, p, finger);
    }
    // Down at `from`, `steps` moves to `to`, up there.
    void drag(Vec2 from, Vec2 to, int steps = 5, int finger = 0) {
        touch(TouchPhase::began, from, finger);
        for (int i = 1; i <= steps; ++i)
            touch(TouchPhase::moved, from + (to - from) * (float(i) / float(steps)), finger);
        touch(TouchPhase::ended, to, finger);
    }
};

}  // namespace rf::test
