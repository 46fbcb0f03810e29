// Cost of one frame of audio: the voice table update, and a whole OpenAL Soft mix of that frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/audio/audio_device.h"
#include "platform/backend/headless/headless_audio.h"
#include "platform/backend/openal/openal_audio.h"

namespace {

std::shared_ptr<const rf::ClipData> tone() {
    auto clip = std::make_shared<rf::ClipData>();
    clip->samples.resize(44100);
    for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = float(std::sin(double(i) * 0.0628));
    return clip;
}

void run_frames(benchmark::State& state, std::unique_ptr<rf::AudioBackend> backend) {
    rf::AudioDevice device(std::move(backend));
    auto clip = tone();
    for (int i = 0; i < state.range(0); ++i)
        device.play(clip, {.pitch = 1 + 0.01f * float(i),
                           .loop = true,
                           .spatial = i % 2 == 0,
                           .position = {float(i), 0, 5}});
    for (auto _ : state) device.update(1.0 / 60);
    state.SetLabel(std::to_string(device.voices().size()) + " voices");
}

void BM_headless_frame(benchmark::State& state) {
    run_frames(state, std::make_unique<rf::HeadlessAudio>());
}
BENCHMARK(BM_headless_frame)->Arg(8)->Arg(64);

// Includes mixing 735 stereo frames on this thread, which a real device does on its own.
void BM_openal_loopback_frame(benchmark::State& state) {
    run_frames(state, rf::OpenalAudio::open_loopback());
}
BENCHMARK(BM_openal_loopback_frame)->Arg(8)->Arg(64);

// A one-shot's whole life: start (uploading its clip once more when no other voice holds it) and stop.
void BM_openal_one_shot(benchmark::State& state) {
    rf::AudioDevice device(rf::OpenalAudio::open_loopback());
    auto clip = tone();
    for (auto _ : state) device.stop(device.play(clip, {}));
}
BENCHMARK(BM_openal_one_shot);

}  // namespace
