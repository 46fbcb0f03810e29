// The gameplay scene (mission 1) drawn by the GL renderer off screen at a size, a graphics quality
// preset (0 low, 1 medium, 2 high), with or without the battery saver's frame cap (its lower render
// scale), all named in the label with the cores the process may use (a software renderer runs a
// thread per core). The load goes as in the game: the scene loads, its first frame is stepped and
// warmed up (uploads and the driver's shader builds), then shown; load_ms is all of that but the
// showing, first_ms the first frame shown, against the frames that follow. Times are the
// renderer's part of a frame: warm-up if any, draw, present, finish. triangles counts what the last
// frame sent to the driver, work_ms the CPU time of every thread (the driver's too) per frame, which
// compares builds better than the frame times on a shared machine. BM_SceneFrame does the same for
// each scene of the build table.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <utility>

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

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// Loads a scene through `load` and draws its frames as the game's front end does, then sets the
// counters: the warm-up is part of a frame unless it is the load's.
template <class Load>
bool measure(benchmark::State& state, rf::Engine& engine, rf::Window& window, rf::GlRenderer& gl, Load load) {
    const auto load_start = Clock::now();
    if (!load()) {
        state.SkipWithError("the scene did not load");
        return false;
    }
    int warm_ups = 0;
    const auto frame = [&](bool loading) {
        engine.step_frame(1.0 / 60);
        const rf::RenderFrame& picture = engine.service<rf::Renderer>().last_frame();
        auto start = Clock::now();
        if (gl.warm_up(picture)) ++warm_ups;
        if (loading) start = Clock::now();
        gl.render(picture);
        window.present();
        gl.finish();
        return seconds_since(start);
    };
    const double first = frame(true);
    const double load_seconds = seconds_since(load_start) - first;
    const int load_warm_ups = std::exchange(warm_ups, 0);
    std::vector<double> ms;
    const std::clock_t work_start = std::clock();
    for (auto _ : state) {
        const double seconds = frame(false);
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000);
    }
    // Every thread's time, the driver's included: the work a frame takes, whatever the cores.
    const double work_ms = double(std::clock() - work_start) * 1000.0 / CLOCKS_PER_SEC / double(ms.size());
    std::sort(ms.begin(), ms.end());
    state.counters["load_ms"] = load_seconds * 1000;
    state.counters["load_warm_ups"] = load_warm_ups;
    state.counters["later_warm_ups"] = warm_ups;
    state.counters["first_ms"] = first * 1000;
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["triangles"] = double(gl.last_frame_triangles());
    state.counters["work_ms"] = work_ms;
    return true;
}

int cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

const char* preset(int quality) {
    const char* presets[] = {"low", "medium", "high"};
    return presets[std::clamp(quality, 0, 2)];
}

void BM_GameplayFrame(benchmark::State& state) {
    rf::NullInputSink input;
    const int width = int(state.range(0)), height = int(state.range(1)), quality = int(state.range(2));
    const bool battery_saver = state.range(3) != 0;
    rf::Window window(input, {"bench", width, height, true});
    rf::GlRenderer gl;
    rf::Engine engine;
    if (battery_saver)
        engine.service<rf::Prefs>().set_int(rf::DisplaySettings::cap_key, rf::DisplaySettings::battery_saver);
    if (!measure(state, engine, window, gl, [&] {
            return rf::bench::load_mission_one(engine, window.width(), window.height(), quality);
        }))
        return;
    const float scale = engine.service<rf::Renderer>().last_frame().render_scale;
    state.SetLabel(rf::str(preset(quality), battery_saver ? " battery saver" : "", " ", width, "x", height,
                           " 3D at ", std::lround(scale * 100), "% ", gl.gpu_name(), " ", cores(), " cores"));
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

// Every other scene of the build table as the first one a fresh renderer draws (its shaders cold), at
// 1280x720 and the default quality.
void BM_SceneFrame(benchmark::State& state) {
    rf::NullInputSink input;
    const int build_index = int(state.range(0));
    rf::Window window(input, {"bench", 1280, 720, true});
    rf::GlRenderer gl;
    rf::Engine engine;
    rf::Scenes& scenes = engine.service<rf::Scenes>();
    if (!measure(state, engine, window, gl, [&] {
            engine.service<rf::Screen>().set_size(window.width(), window.height());
            engine.service<rf::Prefs>().set_int("LevelLoad", 1);
            return scenes.load_now(build_index);
        }))
        return;
    state.SetLabel(rf::str(scenes.build_table()[size_t(build_index)], " medium 1280x720 ", gl.gpu_name(), " ",
                           cores(), " cores"));
}
BENCHMARK(BM_SceneFrame)->DenseRange(0, 8)->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
