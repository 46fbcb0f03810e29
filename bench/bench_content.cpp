// Cost of building procedural content: the terrain, its mesh and a font atlas.
#include <benchmark/benchmark.h>

#include "content/terrain.h"
#include "platform/render/font.h"

namespace {

// Items are columns times rows, so the rates at both sizes compare per sample of the field.
void terrain_heightfield(benchmark::State& state) {
    rf::TerrainSettings settings;
    settings.columns = settings.rows = int(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(rf::make_terrain(settings));
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
// The arguments give 128 and 256 cells a side plus the closing sample: 16,641 against 66,049
// samples, about four times the work.
BENCHMARK(terrain_heightfield)->Arg(129)->Arg(257)->Unit(benchmark::kMillisecond);

void terrain_mesh(benchmark::State& state) {
    rf::TerrainSettings settings;
    settings.columns = settings.rows = int(state.range(0));
    // Built once ahead of the loop, so the timing covers turning the field into a mesh and not
    // making the field.
    const rf::HeightfieldData field = rf::make_terrain(settings);
    for (auto _ : state) benchmark::DoNotOptimize(rf::heightfield_mesh(field));
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(terrain_mesh)->Arg(129)->Arg(257)->Unit(benchmark::kMillisecond);

void font_atlas(benchmark::State& state) {
    // The path is found before the loop, which leaves the load at the given size as the timed
    // part.
    const std::string path = rf::Font::dejavu_path(rf::FontFace::regular);
    for (auto _ : state) benchmark::DoNotOptimize(rf::Font::load(path, int(state.range(0))));
}
BENCHMARK(font_atlas)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

void font_layout(benchmark::State& state) {
    // The font is fetched once, outside the timing; the text is laid out at 24, not at the 32
    // asked for here.
    const auto font = rf::Font::shared(rf::FontFace::regular, 32);
    for (auto _ : state) benchmark::DoNotOptimize(font->layout("Mission 10: pass every ring", 24, {10, 10}));
}
BENCHMARK(font_layout);

}  // namespace
