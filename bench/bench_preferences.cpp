// Preference store costs: a write-through write, and a flush after a burst of writes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/preferences.h"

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

// One upsert in autocommit, as the game writes; past the log limit the background thread checkpoints.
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

// Frames that each write the given number of keys and never flush, as a long session does: the log
// passes its limit again and again, and the background checkpoint must not show in any frame.
// Reports the worst and the 99.9th percentile frame (the writes' share of it) in milliseconds.
void BM_worst_frame_while_writing(benchmark::State& state) {
    Folder folder;
    rf::Preferences prefs;
    if (!prefs.open(folder.path)) state.SkipWithError("cannot open the store");
    const int writes = int(state.range(0));
    std::vector<double> frames;
    int32_t value = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < writes; ++i, ++value) prefs.set_int("key " + std::to_string(value % 64), value);
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["worst_ms"] = frames.back();
    state.counters["p999_ms"] = frames[frames.size() * 999 / 1000];
    state.counters["log_limit_passes"] =
        double(frames.size()) * writes * 4096 / double(rf::Preferences::log_limit_bytes);
}
BENCHMARK(BM_worst_frame_while_writing)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Iterations(20000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
