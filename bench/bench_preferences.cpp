// Preference store costs: a write-through write, and a flush after a burst of writes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/log.h"
#include "platform/preferences.h"

namespace {
namespace fs = std::filesystem;

class Folder {
  public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "rf-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// One upsert in autocommit, as the game writes; the log grows because nothing checkpoints.
void BM_set_int_write_through(benchmark::State& state) {
    Folder folder;
    rf::Preferences prefs;
    if (!prefs.open(folder.path)) state.SkipWithError("cannot open the store");
    int32_t value = 0;
    for (auto _ : state) prefs.set_int("Cash", ++value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_set_int_write_through);

void BM_set_int_in_memory(benchmark::State& state) {
    rf::Preferences prefs;
    int32_t value = 0;
    for (auto _ : state) prefs.set_int("Cash", ++value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_set_int_in_memory);

void BM_get_int(benchmark::State& state) {
    Folder folder;
    rf::Preferences prefs;
    prefs.open(folder.path);
    prefs.set_int("Cash", 500);
    for (auto _ : state) benchmark::DoNotOptimize(prefs.get_int("Cash"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_get_int);

// A flush (checkpoint, synced) after the given number of writes to distinct keys.
void BM_flush_after_writes(benchmark::State& state) {
    Folder folder;
    rf::Preferences prefs;
    prefs.open(folder.path);
    const int writes = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < writes; ++i) prefs.set_int("key " + std::to_string(i), i);
        state.ResumeTiming();
        prefs.flush();
    }
}
// Fixed iterations: the untimed writes would otherwise dominate the run time.
BENCHMARK(BM_flush_after_writes)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
