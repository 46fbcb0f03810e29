// Clips and measurements shared by the audio tests.
#pragma once
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/scene/asset_data.h"

namespace rf::test {

inline std::shared_ptr<const ClipData> sine_clip(double hz, int samples, int rate = 44100,
                                                 bool loopable = true) {
    auto clip = std::make_shared<ClipData>();
    clip->sample_rate = rate;
    clip->loopable = loopable;
    clip->samples.resize(size_t(samples));
    for (int i = 0; i < samples; ++i)
        clip->samples[size_t(i)] = float(0.8 * std::sin(2 * std::numbers::pi * hz * i / rate));
    return clip;
}

inline std::shared_ptr<const ClipData> clip_of_seconds(double seconds, int rate = 1000) {
    return sine_clip(50, int(std::lround(seconds * rate)), rate, false);
}

// One channel (0 left, 1 right) of interleaved stereo.
inline std::vector<float> channel(const std::vector<float>& stereo, int which) {
    std::vector<float> out;
    for (size_t i = size_t(which); i < stereo.size(); i += 2) out.push_back(stereo[i]);
    return out;
}

inline double rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

inline float peak(const std::vector<float>& samples) {
    float p = 0;
    for (float s : samples) p = std::max(p, std::abs(s));
    return p;
}

// Frequency from rising zero crossings, in Hz.
inline double frequency(const std::vector<float>& samples, int rate) {
    int first = -1, last = -1, crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            if (first < 0)
                first = int(i);
            else
                ++crossings;
            last = int(i);
        }
    }
    return crossings > 0 ? crossings * double(rate) / double(last - first) : 0;
}

}  // namespace rf::test
