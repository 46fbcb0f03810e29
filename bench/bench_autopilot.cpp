// Simulated seconds of flight per wall-clock second with the autopilot flying mission 8.
#include <benchmark/benchmark.h>

#include "bots/demo.h"
#include "platform/core/engine.h"

namespace {
void BM_FlyMission8(benchmark::State& state) {
    double simulated = 0;
    for (auto _ : state) {
        rf::Engine engine;
        rf::FlightResult r = rf::fly_mission(engine, 8);
        simulated += r.time_used;
        if (!r.completed) state.SkipWithError("mission 8 was not completed");
    }
    state.counters["simulated_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FlyMission8)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
