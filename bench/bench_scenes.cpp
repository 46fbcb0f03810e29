// Scene loading: parse + activate a generated scene of 5,000 objects, 1,000 template copies, and
// parsing the game's menu and gameplay scenes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>

#include "platform/audio/audio.h"
#include "platform/core/codec.h"
#include "platform/core/engine.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scenes.h"

namespace {
// Times scene text parsing with activation, repeated spawning from one template, and parsing of
// two scene files. The first two benchmarks also read the heap before and after the work and
// report the difference per object or per copy. Each such figure comes from the last iteration,
// because the byte count is overwritten on each pass. Setup that should not count, such as
// building the input text and the template, is done ahead of the timed loop.
std::string generated_scene(int objects) {
    rf::Json list = rf::Json::array();
    // For i = 370 this gives the tag "coin" (370 % 10 is 0), position (370, 0, 740) and a second
    // euler angle of 370 % 360 = 10.
    for (int i = 0; i < objects; ++i)
        list.push_back(
            {{"id", "o" + std::to_string(i)},
             {"name", "Object" + std::to_string(i)},
             {"tag", i % 10 == 0 ? "coin" : "Untagged"},
             {"transform", {{"position", {i, 0, i * 2}}, {"euler", {0, i % 360, 0}}}},
             {"components",
              {{{"type", "AudioSource"}, {"fields", {{"volume", 0.5}, {"play_on_create", false}}}}}}});
    return rf::Json{{"objects", list}}.dump();
}

size_t heap_in_use() {
    return mallinfo2().uordblks;
}

void BM_ParseAndActivate5000(benchmark::State& state) {
    const std::string text = generated_scene(5000);
    size_t bytes = 0;
    for (auto _ : state) {
        // A fresh engine per pass keeps objects from piling up across iterations; building and
        // destroying it is inside the timed region.
        rf::Engine engine;
        auto& scenes = engine.service<rf::Scenes>();
        // Read after the engine and its scene service exist, so their own memory stays out of the
        // per-object figure.
        size_t before = heap_in_use();
        std::vector<rf::SceneProblem> problems;
        auto desc = rf::parse_scene_text(RF_SOURCE_DIR, "generated.json", text, problems);
        if (!desc || !problems.empty()) state.SkipWithError("generated scene did not parse");
        std::vector<rf::SceneObject*> roots;
        scenes.instantiate(*desc, problems, &roots);
        // Frees the parsed description before the second heap reading, so the figure covers what
        // the live scene keeps and not the parser's output.
        desc.reset();
        bytes = heap_in_use() - before;
        benchmark::DoNotOptimize(roots.data());
    }
    state.counters["bytes_per_object"] = double(bytes) / 5000.0;
}
BENCHMARK(BM_ParseAndActivate5000)->Unit(benchmark::kMillisecond);

void BM_Spawn1000(benchmark::State& state) {
    rf::Engine engine;
    rf::SceneObject* ring = engine.create_object("Ring");
    ring->set_tag("coin");
    ring->add_component<rf::AudioSource>()->play_on_create = false;
    engine.create_object("Glow", ring)->add_component<rf::AudioSource>()->play_on_create = false;
    ring->set_active(false);
    size_t bytes = 0;
    for (auto _ : state) {
        size_t before = heap_in_use();
        for (int i = 0; i < 1000; ++i) engine.spawn(*ring, {float(i), 0, 0}, rf::Quat(1, 0, 0, 0));
        bytes = heap_in_use() - before;
        // Removing the copies is untimed; the heap was read just before, while all 1,000 were
        // alive.
        state.PauseTiming();
        // Collected first and destroyed in a second loop, so the root list is not changed while it
        // is being walked. The template is left out because the next pass spawns from it again.
        std::vector<rf::Ref<rf::SceneObject>> copies;
        for (auto& root : engine.roots())
            if (root.get() != ring) copies.emplace_back(root.get());
        for (auto& c : copies) engine.destroy_immediate(c.get());
        state.ResumeTiming();
    }
    state.counters["bytes_per_copy"] = double(bytes) / 1000.0;
}
BENCHMARK(BM_Spawn1000)->Unit(benchmark::kMillisecond);

// The game's own scene files: reading, template expansion and checking, as a load's worker does.
void BM_ParseGameScene(benchmark::State& state, const char* file) {
    for (auto _ : state) {
        std::vector<rf::SceneProblem> problems;
        auto desc = rf::parse_scene_file(RF_SOURCE_DIR, file, problems);
        if (!desc || !problems.empty()) state.SkipWithError("the scene did not parse");
        benchmark::DoNotOptimize(desc);
    }
}
BENCHMARK_CAPTURE(BM_ParseGameScene, menu, "scenes/menu.json")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseGameScene, gameplay, "scenes/gameplay.json")->Unit(benchmark::kMillisecond);
}  // namespace
