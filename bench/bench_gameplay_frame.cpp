// The gameplay scene (mission 1) drawn by the GL renderer off screen at a size, a graphics quality
// preset (0 low, 1 medium, 2 high), with or without the battery saver's frame cap (its lower render
// scale), all named in the label with the cores the process may use (a software renderer runs a
// thread per core): the first frame
// after the load (uploads and shader compilation fall here unless the load did them) against the
// frames that follow. Times are the renderer's part of a frame: draw, present, finish.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "frontend/display_settings.h"
#include "mission_scene.h"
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
    const bool battery_saver = state.range(3) != 0;
    rf::Window window(input, {"bench", width, height, true});
    rf::GlRenderer gl;
    rf::Engine engine;
    if (battery_saver)
        engine.service<rf::Prefs>().set_int(rf::DisplaySettings::cap_key, rf::DisplaySettings::battery_saver);
    if (!rf::bench::load_mission_one(engine, window.width(), window.height(), quality)) {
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
    cpu_set_t cores;
    CPU_ZERO(&cores);
    const int core_count = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 0;
    const float scale = engine.service<rf::Renderer>().last_frame().render_scale;
    state.SetLabel(rf::str(presets[std::clamp(quality, 0, 2)], battery_saver ? " battery saver" : "", " ",
                           width, "x", height, " 3D at ", std::lround(scale * 100), "% ", gl.gpu_name(), " ",
                           core_count, " cores"));
}
BENCHMARK(BM_GameplayFrame)
    ->Args({1280, 720, 0, 0})
    ->Args({1280, 720, 1, 0})
    ->Args({1280, 720, 2, 0})
    ->Args({2340, 1080, 1, 0})
    ->Args({2340, 1080, 1, 1})
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
