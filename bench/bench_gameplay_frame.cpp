// The gameplay scene (mission 1) drawn by the GL renderer off screen at a size and a graphics quality
// preset (0 low, 1 medium, 2 high), named in the label: the first frame
// after the load (uploads and shader compilation fall here unless the load did them) against the
// frames that follow. Times are the renderer's part of a frame: draw, present, finish.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "platform/backend/desktop/gl_renderer.h"
#include "platform/backend/desktop/window.h"
#include "platform/core/log.h"
#include "platform/render/render.h"
#include "platform/scene/scenes.h"
#include "platform/services/input_sink.h"
#include "platform/services/prefs_service.h"

namespace {

void BM_GameplayFrame(benchmark::State& state) {
    rf::NullInputSink input;
    const int width = int(state.range(0)), height = int(state.range(1)), quality = int(state.range(2));
    rf::Window window(input, {"bench", width, height, true});
    rf::GlRenderer gl;
    rf::Engine engine;
    engine.service<rf::Screen>().set_size(window.width(), window.height());
    engine.service<rf::Prefs>().set_int("LevelLoad", 1);
    engine.service<rf::Prefs>().set_int(rf::k_graphics_quality_key, quality);
    if (!engine.service<rf::Scenes>().load_now(2)) {
        state.SkipWithError("the gameplay scene did not load");
        return;
    }
    const auto draw = [&] {
        engine.step_frame(1.0 / 60);
        const auto start = std::chrono::steady_clock::now();
        gl.render(engine.service<rf::Renderer>().last_frame());
        window.present();
        gl.finish();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const double first = draw();
    std::vector<double> ms;
    for (auto _ : state) {
        const double seconds = draw();
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["first_ms"] = first * 1000;
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    const char* presets[] = {"low", "medium", "high"};
    state.SetLabel(rf::str(presets[std::clamp(quality, 0, 2)], " ", width, "x", height, " ", gl.gpu_name()));
}
BENCHMARK(BM_GameplayFrame)
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->Args({1280, 720, 2})
    ->Args({2340, 1080, 1})
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
