// Synthesis helpers for the code-made sound clips.
#include "content/synth.h"

#include <algorithm>
#include <cmath>

namespace rf::synth {

namespace {
constexpr double k_tau = 6.283185307179586;
}

float midi_hz(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

float Noise::next() {
    // xorshift32: the same sequence everywhere.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(state_ & 0xFFFFFFu) / float(0x800000) - 1.0f;
}

float wave_at(Wave wave, double phase) {
    // Harmonics from one sine and cosine by the multiple-angle identities: a fifth of the cost.
    const double x = k_tau * phase;
    const double s = std::sin(x), c = std::cos(x);
    const double s2 = s * s;
    const double sin3 = s * (3 - 4 * s2);
    const double sin5 = s * (5 - s2 * (20 - 16 * s2));
    switch (wave) {
        case Wave::sine:
            return float(s);
        case Wave::soft_square: {
            const double sin7 = s * (7 - s2 * (56 - s2 * (112 - 64 * s2)));
            return float(s + sin3 / 3 + sin5 / 5 + sin7 / 7) * 0.85f;
        }
        case Wave::triangle:
            return float(s - sin3 / 9 + sin5 / 25) * 0.9f;
        case Wave::organ: {
            const double sin2 = 2 * s * c, cos2 = 1 - 2 * s2;
            return float(s + 0.5 * sin2 + 0.25 * (2 * sin2 * cos2)) * 0.6f;
        }
    }
    return 0;
}

float Envelope::at(float t, float held) const {
    const auto sustained = [&](float s) {
        if (s < attack) return s / attack;
        if (s < attack + decay) return 1.0f - (1.0f - sustain) * (s - attack) / decay;
        return sustain;
    };
    if (t < 0) return 0;
    if (t < held) return sustained(t);
    return std::max(0.0f, sustained(held) * (1.0f - (t - held) / release));
}

Track::Track(double seconds, bool loop)
    : samples_(size_t(std::llround(seconds * k_sample_rate)), 0.0f), loop_(loop) {}

void Track::add(int64_t index, float value) {
    const auto n = int64_t(samples_.size());
    if (loop_) {
        index %= n;
        if (index < 0) index += n;
    } else if (index < 0 || index >= n) {
        return;
    }
    samples_[size_t(index)] += value;
}

void Track::note(double start, float held, float hz, float level, Wave wave, const Envelope& envelope) {
    const int64_t first = std::llround(start * k_sample_rate);
    const auto length = int64_t(std::ceil((held + envelope.release) * k_sample_rate));
    for (int64_t i = 0; i < length; ++i) {
        const float t = float(i) / float(k_sample_rate);
        add(first + i, level * envelope.at(t, held) * wave_at(wave, double(hz) * double(i) / k_sample_rate));
    }
}

ClipData Track::finish(float peak) {
    if (!loop_) {
        const size_t in = std::min(samples_.size(), size_t(k_sample_rate / 500));
        const size_t out = std::min(samples_.size(), size_t(k_sample_rate / 100));
        for (size_t i = 0; i < in; ++i) samples_[i] *= float(i) / float(in);
        for (size_t i = 0; i < out; ++i) samples_[samples_.size() - 1 - i] *= float(i) / float(out);
    }
    float loudest = 0;
    for (float s : samples_) loudest = std::max(loudest, std::abs(s));
    if (loudest > 0) {
        for (float& s : samples_) s *= peak / loudest;
    }
    ClipData clip;
    clip.sample_rate = k_sample_rate;
    clip.samples = std::move(samples_);
    clip.loopable = loop_;
    return clip;
}

void low_pass(std::vector<float>& samples, float cutoff, bool wrap) {
    if (samples.empty()) return;
    const float alpha = 1.0f - std::exp(-float(k_tau) * cutoff / float(k_sample_rate));
    float state = 0;
    // In a loop, a first pass settles the filter on the end of the buffer so the start continues it.
    if (wrap) {
        for (float s : samples) state += alpha * (s - state);
    }
    for (float& s : samples) {
        state += alpha * (s - state);
        s = state;
    }
}

void high_pass(std::vector<float>& samples, float cutoff, bool wrap) {
    std::vector<float> low = samples;
    low_pass(low, cutoff, wrap);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] -= low[i];
}

}  // namespace rf::synth
