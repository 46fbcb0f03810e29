// The peer engine's frame workload, side by side: 10,000 scene objects on a 100-wide grid, every
// tenth turning about y by half a radian per second of game time (the game's own prop spinner).
// One iteration is one engine frame of 1/60 s.
#include <benchmark/benchmark.h>

#include "mission/rotation_script.h"

namespace {

constexpr int k_objects = 10000;
constexpr int k_every = 10;

void BM_peer_frame_10k_objects_1k_rotating(benchmark::State& state) {
    rf::Engine engine;
    rf::RotationScript* probe = nullptr;
    for (int i = 0; i < k_objects; ++i) {
        auto* o = engine.create_object("node");
        o->transform().set_position({float(i % 100), 0, float(i / 100)});
        if (i % k_every == 0) {
            auto* spin = o->add_component<rf::RotationScript>();
            spin->rotation = {0, 0.5f * rf::k_rad_to_deg, 0};
            if (!probe) probe = spin;
        }
    }
    engine.step_frame(1.0 / 60);
    for (auto _ : state) engine.step_frame(1.0 / 60);
    state.counters["probe_heading"] = probe->transform().euler().y;
}
BENCHMARK(BM_peer_frame_10k_objects_1k_rotating);

// The same objects with nothing turning: what the idle objects cost.
void BM_peer_frame_10k_objects_idle(benchmark::State& state) {
    rf::Engine engine;
    for (int i = 0; i < k_objects; ++i)
        engine.create_object("node")->transform().set_position({float(i % 100), 0, float(i / 100)});
    engine.step_frame(1.0 / 60);
    for (auto _ : state) engine.step_frame(1.0 / 60);
}
BENCHMARK(BM_peer_frame_10k_objects_idle);

}  // namespace
