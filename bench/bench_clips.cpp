// Cost of synthesizing each code-made clip, and of the set a scene load waits for (every clip but
// the tunes, which the clip worker builds when they are first played).
#include <benchmark/benchmark.h>

#include "content/clip_recipes.h"

namespace {

void BM_SceneClips(benchmark::State& state) {
    size_t samples = 0;
    for (auto _ : state) {
        samples = 0;
        for (const rf::ClipRecipe& r : rf::clip_recipes())
            if (!r.deferred) samples += r.make().samples.size();
    }
    state.SetLabel(std::to_string(samples) + " samples");
}
BENCHMARK(BM_SceneClips)->Unit(benchmark::kMillisecond);

const bool k_each = [] {
    for (const rf::ClipRecipe& r : rf::clip_recipes())
        benchmark::RegisterBenchmark((std::string("BM_Clip/") + r.name).c_str(),
                                     [make = r.make](benchmark::State& state) {
                                         for (auto _ : state) benchmark::DoNotOptimize(make());
                                     })
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
