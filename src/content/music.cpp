// Looping clips made by code: the engine hum and the menu and level tunes. Every loop is an exact
// number of periods (or is mixed with wrap-around), so it repeats without a click.
#include <cmath>

#include "content/synth.h"
#include "platform/scene/assets.h"

namespace rf {

namespace {

using namespace synth;

constexpr double k_tau = 6.283185307179586;

// One second of a 55 Hz engine: a harmonic stack throbbing at 11 Hz over rumbling noise.
// The sound source changes the pitch while playing.
ClipData make_engine() {
    Track track(1.0, true);
    auto& s = track.samples();
    std::vector<float> rumble(s.size());
    Noise noise(5);
    for (float& r : rumble) r = noise.next();
    low_pass(rumble, 250.0f, true);
    low_pass(rumble, 250.0f, true);
    std::vector<Phasor> harmonics;
    for (int n = 1; n <= 8; ++n) harmonics.emplace_back(55.0 * n / k_sample_rate, 0.7 * n / k_tau);
    Phasor throb_phase(11.0 / k_sample_rate);
    for (size_t i = 0; i < s.size(); ++i) {
        double tone = 0;
        for (int n = 1; n <= 8; ++n) {
            tone += harmonics[size_t(n - 1)].sin() / n;
            harmonics[size_t(n - 1)].advance();
        }
        const double throb = 1.0 + 0.25 * throb_phase.sin();
        throb_phase.advance();
        s[i] = float((tone + 2.5 * rumble[i]) * throb);
    }
    return track.finish(0.7f);
}

struct Bar {
    float root;      // bass note
    float chord[3];  // middle-octave chord tones
};

// Bass kick: a sine falling from 120 to 50 Hz.
void kick(Track& track, double start) {
    double phase = 0;
    const int64_t first = std::llround(start * k_sample_rate);
    Decay sweep(0.03), fade(0.05);
    for (int i = 0; i < k_sample_rate / 8; ++i, sweep.advance(), fade.advance()) {
        phase += (50.0 + 70.0 * sweep.value()) / k_sample_rate;
        track.add(first + i, float(0.6 * std::sin(k_tau * phase) * fade.value()));
    }
}

void hat(Track& track, double start, const std::vector<float>& hiss) {
    const int64_t first = std::llround(start * k_sample_rate);
    Decay fade(0.008);
    for (size_t i = 0; i < hiss.size(); ++i, fade.advance()) {
        track.add(first + int64_t(i), 0.12f * hiss[i] * float(fade.value()));
    }
}

// Calm, 120 beats a minute: C, A minor, F, G; pad, walking bass and a plucked arpeggio.
ClipData make_menu_music() {
    constexpr double beat = 0.5;
    Track track(16 * beat, true);
    const Bar bars[] = {{48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {53, 57, 60}}, {43, {55, 59, 62}}};
    const Envelope pad{0.3f, 0.5f, 0.8f, 0.4f};
    const Envelope bass{0.01f, 0.1f, 0.7f, 0.1f};
    const Envelope pluck{0.004f, 0.2f, 0.15f, 0.15f};
    const int pattern[] = {0, 1, 2, 1};
    for (int b = 0; b < 4; ++b) {
        const double bar_start = b * 4 * beat;
        for (float n : bars[b].chord)
            track.note(bar_start, 4 * beat - 0.2, midi_hz(n), 0.12f, Wave::organ, pad);
        for (int i = 0; i < 4; ++i) {
            track.note(bar_start + i * beat, 0.4f, midi_hz(bars[b].root), 0.35f, Wave::triangle, bass);
        }
        for (int i = 0; i < 8; ++i) {
            const float n = bars[b].chord[pattern[i % 4]] + 12.0f;
            track.note(bar_start + i * beat / 2, 0.1f, midi_hz(n), 0.22f, Wave::sine, pluck);
        }
    }
    return track.finish(0.8f);
}

// Driving, 140 beats a minute: A minor, F, C, G; kick, off-beat hats, pulsing bass, fast arpeggio.
ClipData make_level_music() {
    constexpr double beat = 60.0 / 140.0;
    Track track(16 * beat, true);
    const Bar bars[] = {{45, {57, 60, 64}}, {41, {53, 57, 60}}, {48, {55, 60, 64}}, {43, {55, 59, 62}}};
    const Envelope bass{0.005f, 0.05f, 0.6f, 0.05f};
    const Envelope pluck{0.003f, 0.08f, 0.2f, 0.08f};
    const int pattern[] = {0, 1, 2, 1, 0, 2, 1, 2};
    std::vector<float> hiss(size_t(k_sample_rate / 25));
    Noise noise(17);
    for (float& h : hiss) h = noise.next();
    high_pass(hiss, 6000.0f);
    for (int b = 0; b < 4; ++b) {
        const double bar_start = b * 4 * beat;
        for (int i = 0; i < 4; ++i) {
            kick(track, bar_start + i * beat);
            hat(track, bar_start + (i + 0.5) * beat, hiss);
        }
        for (int i = 0; i < 8; ++i) {
            track.note(bar_start + i * beat / 2, 0.12f, midi_hz(bars[b].root), 0.3f, Wave::soft_square, bass);
        }
        for (int i = 0; i < 16; ++i) {
            const float n = bars[b].chord[pattern[i % 8]] + 12.0f;
            track.note(bar_start + i * beat / 4, 0.06f, midi_hz(n), 0.13f, Wave::soft_square, pluck);
        }
    }
    return track.finish(0.8f);
}

const AssetRegistration k_engine{"engine", [] { return make_engine(); }};
const AssetRegistration k_menu_music{"menu_music", [] { return make_menu_music(); }};
const AssetRegistration k_level_music{"level_music", [] { return make_level_music(); }};

}  // namespace

}  // namespace rf
