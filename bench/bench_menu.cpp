// The main menu: loading scenes/menu.json (parse, templates, activation and the first frame), and one
// frame of the menu on its busiest page (the carousel gliding and scaling its cards).
#include <benchmark/benchmark.h>

#include "frontend/scroll_rect_snap.h"
#include "platform/core/engine.h"
#include "platform/scene/scenes.h"
#include "platform/services/prefs_service.h"

namespace {

const int menu_index = 1;

void BM_MenuLoadAndFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        rf::Engine engine;
        rf::TypeRegistry::instance().reset_app_state();
        if (!engine.service<rf::Scenes>().load_now(menu_index)) state.SkipWithError("the menu did not load");
        engine.step_frame(1.0 / 60);
    }
}
BENCHMARK(BM_MenuLoadAndFirstFrame)->Unit(benchmark::kMillisecond);

void BM_MenuFrameWithTheCarousel(benchmark::State& state) {
    rf::Engine engine;
    rf::TypeRegistry::instance().reset_app_state();
    engine.service<rf::Prefs>().set_int("claimcash", 1);
    if (!engine.service<rf::Scenes>().load_now(menu_index)) state.SkipWithError("the menu did not load");
    engine.step_frame(1.0 / 60);
    engine.find_any("MenuCanvas/MainMenu")->set_active(false);
    engine.find_any("MenuCanvas/ChallengePage")->set_active(true);
    engine.step_frame(1.0 / 60);
    auto* snap = engine.find_any("MenuCanvas/ChallengePage/Carousel")->get_component<rf::ScrollRectSnap>();
    int frame = 0;
    for (auto _ : state) {
        // A step every half second keeps a glide and the scaling busy.
        if (++frame % 30 == 0) snap->NextItem();
        engine.step_frame(1.0 / 60);
    }
}
BENCHMARK(BM_MenuFrameWithTheCarousel)->Unit(benchmark::kMicrosecond);

}  // namespace
