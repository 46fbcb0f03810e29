// Clips and measurements shared by the audio tests.
#pragma once
#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/scene/asset_data.h"

namespace rf::test {

// Makes sine clips and measures samples by level, pitch and spectrum. The result of power_spectrum
// goes to band, strongest or centroid, which work out the bin width from the vector's length as
// rate / (2 × bins). They therefore need the whole, untrimmed spectrum and the sample rate of the
// measured signal.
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

// A 50 Hz tone marked as not loopable. Rounding keeps a product just under a whole number from
// losing a sample: 0.25 s at rate 1000 gives 250 samples.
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
    // The first crossing only marks the start, so `crossings` counts whole periods. Crossings at
    // samples 10, 110 and 210 give 2 periods over 200 samples, which is 441 Hz at rate 44100.
    // Fewer than two crossings give 0.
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

// Power spectrum of the first power-of-two samples (Hann window): bin k is k * rate / size Hz.
inline std::vector<double> power_spectrum(const std::vector<float>& samples, size_t max_size = 1 << 16) {
    // Finds the largest power of two that fits, as the transform below needs: 3000 samples use the
    // first 2048. At least two samples are needed for the result to hold a bin.
    size_t n = 1;
    while (n * 2 <= std::min(samples.size(), max_size)) n *= 2;
    std::vector<std::complex<double>> x(n);
    for (size_t i = 0; i < n; ++i)
        x[i] = double(samples[i]) * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n)));
    // `j` counts in bit-reversed order beside `i`, and `i < j` swaps each pair once. For n = 8, i
    // = 1 swaps with 4, and i = 4 does not swap back.
    for (size_t i = 1, j = 0; i < n; ++i) {  // bit reversal, then butterflies
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    // Each pass joins neighbouring transforms of length len / 2 into one of length len, with `w`
    // turning by `step` for each bin.
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                const auto a = x[i + k], b = x[i + k + len / 2] * w;
                x[i + k] = a + b;
                x[i + k + len / 2] = a - b;
            }
        }
    }
    // The input is real, so the upper half mirrors the lower one and is dropped.
    std::vector<double> power(n / 2);
    for (size_t k = 0; k < n / 2; ++k) power[k] = std::norm(x[k]);
    return power;
}

// Sum of a power spectrum from `lo` to `hi` Hz; `size` is the transform's length (2 × bins).
inline double band(const std::vector<double>& power, int rate, double lo, double hi) {
    const double per_bin = double(rate) / double(2 * power.size());
    double sum = 0;
    for (size_t k = size_t(std::max(0.0, lo / per_bin)); k < power.size() && double(k) * per_bin < hi; ++k)
        sum += power[k];
    return sum;
}

// Frequency of the strongest bin between `lo` and `hi` Hz.
inline double strongest(const std::vector<double>& power, int rate, double lo, double hi) {
    const double per_bin = double(rate) / double(2 * power.size());
    size_t best = 0;
    // While `best` is 0 nothing has been chosen, so the first bin in range is taken even if bin 0,
    // outside the range, is louder.
    for (size_t k = size_t(lo / per_bin); k < power.size() && double(k) * per_bin < hi; ++k)
        if (power[k] > power[best] || best == 0) best = k;
    return double(best) * per_bin;
}

// Power-weighted mean frequency between `lo` and `hi` Hz.
inline double centroid(const std::vector<double>& power, int rate, double lo = 20, double hi = 20000) {
    const double per_bin = double(rate) / double(2 * power.size());
    double weighted = 0, total = 0;
    // Equal power at 100 and 300 Hz gives 200 Hz; a silent range gives 0 rather than a division by
    // zero.
    for (size_t k = size_t(lo / per_bin); k < power.size() && double(k) * per_bin < hi; ++k) {
        weighted += power[k] * double(k) * per_bin;
        total += power[k];
    }
    return total > 0 ? weighted / total : 0;
}

}  // namespace rf::test
