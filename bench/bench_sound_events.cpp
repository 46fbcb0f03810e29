// Event sound cost: each event creates one temporary positional source that is removed when its
// clip ends. Measures a burst of events per frame in a steady state (as many end as start).
#include <benchmark/benchmark.h>

#include <memory>

#include "audio/play_sound.h"
#include "platform/scene/asset_data.h"

namespace {

std::shared_ptr<const rf::ClipData> short_clip() {
    auto clip = std::make_shared<rf::ClipData>();
    clip->sample_rate = 1000;
    clip->samples.assign(250, 0.5f);  // a quarter of a second
    return clip;
}

void BM_EventSoundsPerFrame(benchmark::State& state) {
    rf::Engine engine;
    rf::AudioClip clip("clip:bench-collect", short_clip());
    auto* manager = engine.create_object("SoundManager")->add_component<rf::PlaySound>();
    manager->collectSound = clip;
    const int per_frame = int(state.range(0));
    for (int i = 0; i < 60; ++i) engine.step_frame(1.0 / 60);
    for (auto _ : state) {
        for (int i = 0; i < per_frame; ++i) manager->PlayCollectSound();
        engine.step_frame(1.0 / 60);
    }
    state.counters["ns_per_event"] = benchmark::Counter(
        double(per_frame), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EventSoundsPerFrame)->Arg(1)->Arg(8)->Arg(64);

}  // namespace
