// Sound effects made by code: button click, explosion, splash, ring chime, fuel pick-up,
// balloon pop, and the mission complete and failed jingles.
#include <cmath>

#include "content/synth.h"
#include "platform/scene/assets.h"

namespace rf {

namespace {

using namespace synth;

constexpr double k_tau = 6.283185307179586;

float seconds(size_t i) {
    return float(i) / float(k_sample_rate);
}

// A short bright tick.
ClipData make_click() {
    Track track(0.06, false);
    Noise noise(7);
    auto& s = track.samples();
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = seconds(i);
        s[i] = float(std::sin(k_tau * 1800.0 * t)) * std::exp(-t / 0.008f) +
               0.4f * noise.next() * std::exp(-t / 0.002f);
    }
    return track.finish(0.8f);
}

// A noise blast whose brightness falls away, over a sinking low rumble.
ClipData make_explosion() {
    Track track(1.6, false);
    Noise noise(11);
    auto& s = track.samples();
    std::vector<float> blast(s.size());
    for (float& b : blast) b = noise.next();
    low_pass(blast, 900.0f);
    low_pass(blast, 1400.0f);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = seconds(i);
        phase += (32.0 + 30.0 * std::exp(-t / 0.3)) / k_sample_rate;
        const float envelope = std::min(1.0f, t / 0.004f) * std::exp(-t / 0.42f);
        s[i] = envelope * (1.6f * blast[i] + 0.7f * float(std::sin(k_tau * phase)));
    }
    return track.finish(0.95f);
}

// A wash of band-limited noise with a few rising bubbles.
ClipData make_splash() {
    Track track(0.9, false);
    Noise noise(23);
    auto& s = track.samples();
    for (float& v : s) v = noise.next();
    high_pass(s, 400.0f);
    low_pass(s, 3500.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = seconds(i);
        s[i] *= std::min(1.0f, t / 0.01f) * std::exp(-t / 0.22f);
    }
    const float bubbles[][2] = {{0.12f, 700}, {0.2f, 950}, {0.31f, 820}, {0.42f, 1100}, {0.55f, 900}};
    for (const auto& [start, hz] : bubbles) {
        double phase = 0;
        for (int i = 0; i < k_sample_rate / 25; ++i) {
            const float t = seconds(size_t(i));
            phase += hz * (1.0 + 8.0 * t) / k_sample_rate;
            track.add(std::lround(start * k_sample_rate) + i,
                      0.25f * float(std::sin(k_tau * phase)) * std::exp(-t / 0.012f));
        }
    }
    return track.finish(0.85f);
}

// Two bell strikes a fifth apart; inharmonic partials make it ring like metal.
ClipData make_chime() {
    Track track(1.0, false);
    const float strikes[][2] = {{0.0f, midi_hz(88)}, {0.09f, midi_hz(95)}};
    for (const auto& [start, hz] : strikes) {
        const float partials[][3] = {{1.0f, 1.0f, 0.5f}, {2.76f, 0.5f, 0.25f}, {5.4f, 0.25f, 0.12f}};
        for (const auto& [ratio, level, decay] : partials) {
            Phasor partial(double(hz * ratio) / k_sample_rate);
            Decay ring(decay);
            for (size_t i = 0; i + size_t(start * k_sample_rate) < track.size();
                 ++i, partial.advance(), ring.advance()) {
                const float t = seconds(i);
                track.add(std::lround(start * k_sample_rate) + int64_t(i),
                          level * float(partial.sin() * ring.value()) * std::min(1.0f, t / 0.002f));
            }
        }
    }
    return track.finish(0.8f);
}

// A quick warbling rise.
ClipData make_fuel() {
    Track track(0.6, false);
    auto& s = track.samples();
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = seconds(i);
        phase += 400.0 * std::pow(3.0, t / 0.6) / k_sample_rate;
        const float tremolo = 0.75f + 0.25f * float(std::sin(k_tau * 18.0 * t));
        s[i] = wave_at(Wave::soft_square, phase) * tremolo * std::min(1.0f, t / 0.02f) * (1.0f - t / 0.6f);
    }
    return track.finish(0.7f);
}

// A sharp burst with a short falling thump under it.
ClipData make_pop() {
    Track track(0.2, false);
    Noise noise(31);
    auto& s = track.samples();
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = seconds(i);
        phase += (80.0 + 140.0 * std::exp(-t / 0.02)) / k_sample_rate;
        s[i] = noise.next() * std::exp(-t / 0.015f) +
               0.8f * float(std::sin(k_tau * phase)) * std::exp(-t / 0.04f);
    }
    return track.finish(0.9f);
}

// Rising major arpeggio that lands on a held chord.
ClipData make_complete() {
    Track track(2.0, false);
    const Envelope pluck{0.005f, 0.2f, 0.5f, 0.25f};
    const float run[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) track.note(0.13 * i, 0.14f, midi_hz(run[i]), 0.5f, Wave::soft_square, pluck);
    const Envelope hold{0.01f, 0.3f, 0.6f, 0.5f};
    for (float n : {72.0f, 76.0f, 79.0f, 84.0f}) track.note(0.55, 0.9f, midi_hz(n), 0.3f, Wave::organ, hold);
    track.note(0.55, 0.9f, midi_hz(48), 0.5f, Wave::triangle, hold);
    return track.finish(0.85f);
}

// Sinking minor phrase ending low.
ClipData make_failed() {
    Track track(2.0, false);
    const Envelope tone{0.01f, 0.15f, 0.6f, 0.2f};
    const float run[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) track.note(0.28 * i, 0.24f, midi_hz(run[i]), 0.5f, Wave::triangle, tone);
    const Envelope hold{0.01f, 0.4f, 0.5f, 0.5f};
    track.note(0.84, 0.6f, midi_hz(64), 0.5f, Wave::triangle, hold);
    track.note(0.84, 0.6f, midi_hz(40), 0.5f, Wave::organ, hold);
    return track.finish(0.85f);
}

const AssetRegistration k_click{"click", [] { return make_click(); }};
const AssetRegistration k_explosion{"explosion", [] { return make_explosion(); }};
const AssetRegistration k_splash{"splash", [] { return make_splash(); }};
const AssetRegistration k_chime{"chime", [] { return make_chime(); }};
const AssetRegistration k_fuel{"fuel", [] { return make_fuel(); }};
const AssetRegistration k_pop{"pop", [] { return make_pop(); }};
const AssetRegistration k_complete{"complete", [] { return make_complete(); }};
const AssetRegistration k_failed{"failed", [] { return make_failed(); }};

}  // namespace

}  // namespace rf
