// Frame loop cost: 10,000 components of which 1,000 override the per-frame hook.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"

namespace {
class Stepped : public rf::Component {
  public:
    int frames = 0;
    void on_frame() override { ++frames; }
};
RF_COMPONENT(Stepped)

class Idle : public rf::Component {};
RF_COMPONENT(Idle)

void frame_loop(benchmark::State& state, int stepped, int idle) {
    rf::Engine engine;
    for (int i = 0; i < stepped; ++i) engine.create_object("s")->add_component<Stepped>();
    for (int i = 0; i < idle; ++i) engine.create_object("i")->add_component<Idle>();
    engine.step_frame(1.0 / 60);
    for (auto _ : state) engine.step_frame(1.0 / 60);
    state.counters["ns_per_component"] = benchmark::Counter(
        double(stepped + idle), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Per stepped component: 1,000 stepped alone.
void BM_Stepped1000(benchmark::State& state) {
    frame_loop(state, 1000, 0);
}
// Per idle component: 9,000 idle alone (an empty frame's fixed cost included).
void BM_Idle9000(benchmark::State& state) {
    frame_loop(state, 0, 9000);
}
// The mix the engine is sized for.
void BM_Mixed10000(benchmark::State& state) {
    frame_loop(state, 1000, 9000);
}
void BM_EmptyFrame(benchmark::State& state) {
    frame_loop(state, 0, 0);
}
BENCHMARK(BM_Stepped1000);
BENCHMARK(BM_Idle9000);
BENCHMARK(BM_Mixed10000);
BENCHMARK(BM_EmptyFrame);
}  // namespace
