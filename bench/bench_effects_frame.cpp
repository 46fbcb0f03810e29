// What the props and the trails add to the gameplay frame: mission 1 at 1280x720 in a boosting hard
// turn, at a graphics quality, drawn with and without them. The two cases alternate frame by frame, so a
// machine whose load drifts (other builds) shifts both alike; the label names the preset and the size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "aircraft/aircraft_handle.h"
#include "aircraft/heli_controller.h"
#include "mission/game_manager.h"
#include "mission_scene.h"
#include "platform/backend/desktop/gl_renderer.h"
#include "platform/backend/desktop/window.h"
#include "platform/render/render.h"
#include "platform/scene/scenes.h"
#include "platform/services/input_sink.h"
#include "platform/services/prefs_service.h"

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_EffectsFrame(benchmark::State& state) {
    rf::NullInputSink input;
    const int width = 1280, height = 720, quality = int(state.range(0));
    rf::Window window(input, {"bench", width, height, true});
    rf::GlRenderer gl;
    rf::Engine engine;
    if (!rf::bench::load_mission_one(engine, window.width(), window.height(), quality)) {
        state.SkipWithError("the gameplay scene did not load");
        return;
    }
    rf::SceneObject* props = engine.find_any("Props");
    if (!props) {
        state.SkipWithError("the gameplay scene has no props");
        return;
    }
    // In flight, boosting through a hard turn, so that every trail is on.
    engine.step_frame(1.0 / 60);
    rf::Game_Manager::Instance()->skip();
    rf::HeliController& heli = *rf::HeliController::Instance();
    heli.Throttle->set_value(1);
    heli.boostButton();
    rf::Aircraft_Handle::position = {1, 0};
    for (int i = 0; i < 120; ++i) engine.step_frame(1.0 / 60);
    const auto draw = [&](bool with) {
        props->set_active(with);
        engine.step_frame(1.0 / 60);
        rf::RenderFrame frame = engine.service<rf::Renderer>().last_frame();
        if (!with)
            for (rf::CameraView& c : frame.cameras) c.ribbons.clear();
        const auto start = std::chrono::steady_clock::now();
        gl.render(frame);
        window.present();
        gl.finish();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1000;
    };
    draw(true);
    draw(false);
    std::vector<double> with, without;
    for (auto _ : state) {
        const double a = draw(true), b = draw(false);
        with.push_back(a);
        without.push_back(b);
        state.SetIterationTime((a + b) / 2000);
    }
    state.counters["with_ms"] = median(with);
    state.counters["without_ms"] = median(without);
    state.counters["cost_ms"] = median(with) - median(without);
    const char* presets[] = {"low", "medium", "high"};
    state.SetLabel(rf::str(presets[std::clamp(quality, 0, 2)], " 1280x720 ", gl.gpu_name()));
}
BENCHMARK(BM_EffectsFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
