// Widget cost per frame: laying out and hit testing a canvas of 300 widgets (100 buttons, each an
// image with a label and an icon), and a whole headless frame with a finger dragging over it.
#include <benchmark/benchmark.h>

#include "platform/services/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/widget.h"

namespace {
using namespace rf;

struct Hud {
    Engine engine;
    Ui& ui = engine.service<Ui>();
    Hud() {
        SceneObject* canvas = engine.create_object("Canvas");
        canvas->add_component<Canvas>();
        for (int i = 0; i < 100; ++i) {
            SceneObject* b = engine.create_object("Button", canvas);
            auto* r = b->add_component<UiRect>();
            r->anchor_min = r->anchor_max = {0, 0};
            r->anchored_position = {60.0f + float(i % 10) * 120, 40.0f + float(i / 10) * 70};
            r->size_delta = {110, 60};
            b->add_component<UiImage>();
            b->add_component<Button>();
            SceneObject* label = engine.create_object("Label", b);
            auto* lr = label->add_component<UiRect>();
            lr->anchor_min = {0, 0};
            lr->anchor_max = {1, 1};
            lr->size_delta = {-10, -10};
            label->add_component<Text>()->text = "Level";
            SceneObject* icon = engine.create_object("Icon", b);
            icon->add_component<UiRect>()->size_delta = {20, 20};
            icon->add_component<UiImage>()->raycast_target = false;
        }
        engine.step_frame(1.0 / 60);
    }
};

void BM_LayoutAndDraw300(benchmark::State& state) {
    Hud hud;
    std::vector<OverlayItem> items;
    for (auto _ : state) {
        items.clear();
        hud.ui.draw(items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["widgets"] = double(items.size());
}

// Ten hit tests spread over the screen; each lays the canvas out afresh, as a console click does.
void BM_HitTests10On300(benchmark::State& state) {
    Hud hud;
    for (auto _ : state) {
        SceneObject* last = hud.ui.hit({5, 5});
        for (int i = 1; i < 10; ++i) last = hud.ui.hit({float(i) * 127, float(i) * 71});
        benchmark::DoNotOptimize(last);
    }
}

// A whole frame with a finger moving over the buttons: layout, dispatch, draw list.
void BM_FrameWithDrag300(benchmark::State& state) {
    Hud hud;
    Input& input = hud.engine.service<Input>();
    input.touch(0, TouchPhase::began, {60, 40});
    hud.engine.step_frame(1.0 / 60);
    float x = 60;
    for (auto _ : state) {
        x = x > 1200 ? 60 : x + 7;
        input.touch(0, TouchPhase::moved, {x, 300});
        hud.engine.step_frame(1.0 / 60);
    }
}

BENCHMARK(BM_LayoutAndDraw300);
BENCHMARK(BM_HitTests10On300);
BENCHMARK(BM_FrameWithDrag300);
}  // namespace
