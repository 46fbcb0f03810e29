// Looping clips made by code: the engine, the wind, and the menu and level tunes. Every loop is an
// exact number of periods (or is mixed with wrap-around), so it repeats without a click.
// The tunes are four sections of four bars each (about half a minute) at 22050 Hz; they and the
// flight layers are built on the clip worker, so no scene load waits for them.
#include <cmath>
#include <span>
#include <utility>

#include "content/clip_recipes.h"
#include "content/synth.h"

namespace rf {

namespace {

using namespace synth;

// The engine's firing frequency at pitch 1; the loop is a whole number of its periods.
constexpr double k_engine_hz = 55.0;

// One period of a harmonic stack (`levels[h]` for harmonic h + 1) in a table, so a sample of
// it costs a lookup instead of a dozen oscillators.
constexpr int k_period = 2048;
std::vector<float> one_period(std::span<const double> levels) {
    std::vector<float> table(k_period + 1);
    for (size_t h = 0; h < levels.size(); ++h) {
        if (levels[h] == 0) continue;
        Phasor partial(double(h + 1) / k_period, 0.7 * double(h + 1) / 6.283185307179586);
        for (float& v : table) v += float(levels[h] * partial.sin()), partial.advance();
    }
    return table;
}
float lookup(const std::vector<float>& table, float phase) {
    const float x = phase * k_period;
    const auto j = size_t(x);
    return table[j] + (x - float(j)) * (table[j + 1] - table[j]);
}

// Where sample `i` of a one-second loop falls in its firing: the firing's index and 0..1 within it.
std::pair<int, float> firing_at(size_t i, size_t samples) {
    const double f = double(i) * k_engine_hz / double(samples);
    const auto k = int(f);
    return {k, float(f - k)};
}

// One second of engine: a stack of harmonics whose loudness wanders from one firing to the next
// (roughness), exhaust puffs of noise on every firing, a throb at 11 Hz and a propeller buzz.
// The sound source's pitch follows the speed, so every harmonic moves up with it.
ClipData make_engine() {
    Track track(1.0, true);
    auto& s = track.samples();
    const auto n = s.size();
    Noise noise(5);
    std::vector<float> rumble(n), puffs(n);
    for (float& r : rumble) r = noise.next();
    low_pass(rumble, 250.0f, true);
    low_pass(rumble, 250.0f, true);
    for (float& p : puffs) p = noise.next();
    band_pass(puffs, 900.0f, 1.5f, true);
    // A gain per firing, wrapping after 55 of them, eased between neighbours.
    constexpr int k_firings = int(k_engine_hz);
    float firing_gain[k_firings];
    for (float& g : firing_gain) g = 0.8f + 0.2f * noise.next();
    // Harmonic levels: a strong second and third, the rest falling away.
    const double levels[] = {1.0, 0.9, 0.7, 0.45, 0.35, 0.25, 0.2, 0.14, 0.1, 0.08, 0.06, 0.05};
    const std::vector<float> stack = one_period(levels);
    Phasor throb(11.0 / k_sample_rate), prop(4 * k_engine_hz / k_sample_rate);
    for (size_t i = 0; i < n; ++i) {
        const auto [k, within] = firing_at(i, n);
        const double tone = lookup(stack, within);
        const float gain = firing_gain[k % k_firings] +
                           (firing_gain[(k + 1) % k_firings] - firing_gain[k % k_firings]) * within;
        // The puff is loudest just after each firing; it starts from silence, so nothing clicks.
        const float puff = puffs[i] * (1.0f - within) * (1.0f - within) * std::min(1.0f, within * 20);
        const double buzz = 0.12 * prop.sin() * (0.6 + 0.4 * throb.cos());
        s[i] = float((tone * gain + 2.2 * rumble[i] + 0.9 * puff + buzz) * (1.0 + 0.2 * throb.sin()));
        throb.advance();
        prop.advance();
    }
    return track.finish(0.7f);
}

// The engine under load, on top of the engine loop: harmonics 3 to 24 of the same firing with a
// formant near 1 kHz, and a rasp of noise on every firing. A flight-sound component fades it in
// with the speed, so the engine's upper harmonics grow as the aircraft goes faster.
ClipData make_engine_load() {
    Track track(1.0, true);
    auto& s = track.samples();
    const auto n = s.size();
    std::vector<double> levels(24, 0.0);
    for (size_t h = 2; h < levels.size(); ++h) {
        const double hz = k_engine_hz * double(h + 1);
        levels[h] = 1.0 / (1.0 + std::pow((hz - 1000.0) / 500.0, 2));
    }
    const std::vector<float> stack = one_period(levels);
    Noise noise(9);
    std::vector<float> rasp(n);
    for (float& r : rasp) r = noise.next();
    band_pass(rasp, 2200.0f, 1.2f, true);
    for (size_t i = 0; i < n; ++i) {
        const auto [k, within] = firing_at(i, n);
        // Each firing opens the rasp sharply and lets it fall; it starts from silence, no click.
        const float pulse = (1.0f - within) * std::min(1.0f, within * 30);
        s[i] = lookup(stack, within) * (0.7f + 0.3f * pulse) + 0.8f * rasp[i] * pulse;
    }
    return track.finish(0.7f);
}

// Two seconds of wind: noise through two drifting resonances, with gusts of 0.5 and 1.5 Hz (whole
// periods in the loop). A flight-sound component raises its volume and pitch with the speed.
ClipData make_wind() {
    Track track(2.0, true);
    auto& s = track.samples();
    Noise noise(61);
    std::vector<float> low(s.size()), high(s.size());
    for (float& v : low) v = noise.next();
    for (float& v : high) v = noise.next();
    band_pass(low, 350.0f, 0.8f, true);
    band_pass(high, 1400.0f, 2.5f, true);
    Phasor slow(0.5 / k_sample_rate), quick(1.5 / k_sample_rate, 0.3);
    for (size_t i = 0; i < s.size(); ++i, slow.advance(), quick.advance()) {
        const double gust = 0.75 + 0.15 * slow.sin() + 0.1 * quick.sin();
        const double whistle = 0.5 + 0.5 * quick.cos();
        s[i] = float(gust * (low[i] + 0.5 * whistle * high[i]));
    }
    return track.finish(0.7f);
}

constexpr int k_music_rate = 22050;

struct Bar {
    float root;      // bass note
    float chord[3];  // middle-octave chord tones
};

// Bass kick: a sine falling from 120 to 50 Hz.
void kick(Track& track, double start, float level = 0.6f) {
    const int64_t first = track.at(start);
    Sine body(track.rate());
    Decay sweep(0.03, track.rate()), fade(0.05, track.rate());
    for (int i = 0; i < track.rate() / 8; ++i, sweep.advance(), fade.advance())
        track.add(first + i, level * body.next(50.0 + 70.0 * sweep.value()) * float(fade.value()));
}

// A burst of `noise` (pre-filtered) fading with `decay` seconds, plus an optional tone body.
void hit(Track& track, double start, const std::vector<float>& noise, float level, double decay,
         float body_hz = 0) {
    const int64_t first = track.at(start);
    Decay fade(decay, track.rate());
    Sine body(track.rate());
    for (size_t i = 0; i < noise.size(); ++i, fade.advance()) {
        const float tone = body_hz > 0 ? 0.6f * body.next(body_hz) : 0.0f;
        track.add(first + int64_t(i), level * (noise[i] + tone) * float(fade.value()));
    }
}

// A melody over `bars`, from `seed`: mostly chord tones on strong beats, steps between them, in a
// rhythm picked per bar from `rhythms` (note lengths in beats summing to 4). Two seeds give two
// different phrases over the same chords.
void melody(Track& track, double start, double beat, const Bar* bars, int count, uint32_t seed,
            float octave_up, float level, Wave wave, const Envelope& envelope) {
    static const float rhythms[][6] = {
        {1, 1, 1, 1, 0, 0},       {1.5f, 0.5f, 1, 1, 0, 0},
        {2, 1, 1, 0, 0, 0},       {0.5f, 0.5f, 1, 0.5f, 0.5f, 1},
        {1, 0.5f, 0.5f, 2, 0, 0}, {3, 1, 0, 0, 0, 0},
    };
    static const int scale[] = {0, 2, 4, 5, 7, 9, 11};  // major scale steps for passing notes
    Noise pick(seed);
    auto choose = [&](int n) { return std::min(n - 1, int((pick.next() + 1) * 0.5f * float(n))); };
    float last = bars[0].chord[0] + octave_up;
    for (int b = 0; b < count; ++b) {
        const auto& rhythm = rhythms[choose(int(std::size(rhythms)))];
        double at = start + b * 4 * beat;
        for (int k = 0; k < 6 && rhythm[k] > 0; ++k) {
            float note;
            if (k == 0 || pick.next() > 0.2f) {
                // The chord tone nearest the last note keeps the line smooth.
                note = bars[b].chord[choose(3)] + octave_up;
                while (note - last > 7) note -= 12;
                while (last - note > 7) note += 12;
            } else {
                const int degree = choose(int(std::size(scale)));
                note = float(int(last) - int(last) % 12 + scale[degree]);
            }
            last = note;
            // A rest now and then, never on the bar's first beat.
            if (k == 0 || pick.next() > -0.7f)
                track.note(at, float(rhythm[k] * beat * 0.9), midi_hz(note), level, wave, envelope);
            at += rhythm[k] * beat;
        }
    }
}

// Calm, 120 beats a minute, four sections: A (C Am F G) pad, walking bass and a plucked arpeggio;
// B (F G Em Am) with a melody; A again with a second melody an octave up and a brighter arpeggio;
// C (Dm G Em G) sparse, half-note bass and long notes, turning back to A.
ClipData make_menu_music() {
    constexpr double beat = 0.5;
    constexpr int k_bars = 16;
    Track track(k_bars * 4 * beat, true, k_music_rate);
    const Bar a[] = {{48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {53, 57, 60}}, {43, {55, 59, 62}}};
    const Bar b[] = {{41, {53, 57, 60}}, {43, {55, 59, 62}}, {40, {52, 55, 59}}, {45, {57, 60, 64}}};
    const Bar c[] = {{38, {50, 53, 57}}, {43, {55, 59, 62}}, {40, {52, 55, 59}}, {43, {55, 59, 62}}};
    const Bar* sections[] = {a, b, a, c};
    const Envelope pad{0.3f, 0.5f, 0.8f, 0.4f};
    const Envelope bass{0.01f, 0.1f, 0.7f, 0.1f};
    const Envelope pluck{0.004f, 0.2f, 0.15f, 0.15f};
    const Envelope lead{0.02f, 0.15f, 0.6f, 0.2f};
    const int patterns[][4] = {{0, 1, 2, 1}, {0, 2, 1, 2}, {2, 1, 0, 1}, {0, 1, 2, 2}};
    for (int section = 0; section < 4; ++section) {
        const Bar* bars = sections[section];
        const double section_start = section * 16 * beat;
        for (int i = 0; i < 4; ++i) {
            const double bar_start = section_start + i * 4 * beat;
            for (float n : bars[i].chord)
                track.note(bar_start, 4 * beat - 0.2, midi_hz(n), 0.12f, Wave::organ, pad);
            if (section == 3) {
                for (int h = 0; h < 2; ++h)
                    track.note(bar_start + h * 2 * beat, 0.9f, midi_hz(bars[i].root), 0.35f, Wave::triangle,
                               bass);
            } else {
                // Walking: root, root, fifth, and a step towards the next bar on the last beat.
                const float walk[] = {0, 0, 7, section == 1 ? 12.0f : 5.0f};
                for (int k = 0; k < 4; ++k)
                    track.note(bar_start + k * beat, 0.4f, midi_hz(bars[i].root + walk[k]), 0.35f,
                               Wave::triangle, bass);
            }
            const int* pattern = patterns[section];
            const float lift = section == 2 ? 24.0f : 12.0f;
            const int steps = section == 3 ? 4 : 8;
            for (int k = 0; k < steps; ++k) {
                const float n = bars[i].chord[pattern[k % 4]] + lift;
                track.note(bar_start + k * 4 * beat / steps, 0.1f, midi_hz(n), section == 2 ? 0.16f : 0.22f,
                           Wave::sine, pluck);
            }
        }
        if (section == 1) melody(track, section_start, beat, bars, 4, 101, 12, 0.2f, Wave::triangle, lead);
        if (section == 2)
            melody(track, section_start, beat, bars, 4, 202, 12, 0.16f, Wave::soft_square, lead);
        if (section == 3) melody(track, section_start, beat, bars, 4, 303, 12, 0.18f, Wave::triangle, lead);
    }
    return track.finish(0.8f);
}

// Driving, 140 beats a minute, four sections: A (Am F C G) kick, off-beat hats, pulsing bass and a
// fast arpeggio; B (F G Em Am) with a lead, a snare on two and four and the bass in octaves; C (Dm F
// Am G) a break with no kick, long bass and a half-speed arpeggio; D (A's chords) with a broken
// kick, a syncopated bass, a second lead and a snare fill into the loop point.
ClipData make_level_music() {
    constexpr double beat = 60.0 / 140.0;
    constexpr int k_bars = 16;
    const int rate = k_music_rate;
    Track track(k_bars * 4 * beat, true, rate);
    const Bar a[] = {{45, {57, 60, 64}}, {41, {53, 57, 60}}, {48, {55, 60, 64}}, {43, {55, 59, 62}}};
    const Bar b[] = {{41, {53, 57, 60}}, {43, {55, 59, 62}}, {40, {52, 55, 59}}, {45, {57, 60, 64}}};
    const Bar c[] = {{38, {50, 53, 57}}, {41, {53, 57, 60}}, {45, {57, 60, 64}}, {43, {55, 59, 62}}};
    const Bar* sections[] = {a, b, c, a};
    // Kick beats and bass eighths (with their octave) of the driving sections.
    const double straight_kick[] = {0, 1, 2, 3}, broken_kick[] = {0, 1.5, 2, 2.75};
    const int octave_bass[] = {0, 0, 0, 0, 0, 0, 0, 12}, jump_bass[] = {0, 12, 0, 12, 0, 12, 0, 12};
    const int syncopated[] = {0, -1, 0, 0, -1, 0, 12, 0};  // -1: a rest
    const Envelope bass{0.005f, 0.05f, 0.6f, 0.05f};
    const Envelope long_bass{0.01f, 0.2f, 0.6f, 0.2f};
    const Envelope pluck{0.003f, 0.08f, 0.2f, 0.08f};
    const Envelope lead{0.01f, 0.1f, 0.6f, 0.12f};
    const Envelope pad{0.2f, 0.4f, 0.7f, 0.3f};
    const int pattern[] = {0, 1, 2, 1, 0, 2, 1, 2};
    Noise noise(17);
    std::vector<float> hiss(size_t(rate / 25)), snap(size_t(rate / 6));
    for (float& h : hiss) h = noise.next();
    high_pass(hiss, 6000.0f, false, rate);
    for (float& v : snap) v = noise.next();
    band_pass(snap, 2500.0f, 0.9f, false, rate);
    for (int section = 0; section < 4; ++section) {
        const Bar* bars = sections[section];
        const double section_start = section * 16 * beat;
        const bool drums = section != 2;
        for (int i = 0; i < 4; ++i) {
            const double bar_start = section_start + i * 4 * beat;
            for (int k = 0; k < 4; ++k) {
                if (drums)
                    kick(track, bar_start + (section == 3 ? broken_kick : straight_kick)[k] * beat, 0.45f);
                hit(track, bar_start + (k + 0.5) * beat, hiss, drums ? 0.12f : 0.07f, 0.008);
                if (section != 0 && drums && k % 2 == 1)
                    hit(track, bar_start + k * beat, snap, 0.3f, 0.05, 185);
            }
            // The last bar of the piece rolls into the loop point.
            if (section == 3 && i == 3)
                for (int k = 0; k < 4; ++k)
                    hit(track, bar_start + (3 + k * 0.25) * beat, snap, 0.15f + 0.05f * float(k), 0.04, 185);
            if (drums) {
                const int* line = section == 0 ? octave_bass : section == 1 ? jump_bass : syncopated;
                for (int k = 0; k < 8; ++k)
                    if (line[k] >= 0)
                        track.note(bar_start + k * beat / 2, 0.12f, midi_hz(bars[i].root + float(line[k])),
                                   0.3f, Wave::soft_square, bass);
            } else {
                track.note(bar_start, float(4 * beat - 0.1), midi_hz(bars[i].root), 0.3f, Wave::triangle,
                           long_bass);
                for (float n : bars[i].chord)
                    track.note(bar_start, float(4 * beat - 0.1), midi_hz(n), 0.1f, Wave::organ, pad);
            }
            const int steps = drums ? 16 : 8;
            for (int k = 0; k < steps; ++k) {
                const float n = bars[i].chord[pattern[k % 8]] + 12.0f;
                track.note(bar_start + k * 4 * beat / steps, 0.06f, midi_hz(n), 0.13f, Wave::soft_square,
                           pluck);
            }
        }
        if (section == 1) melody(track, section_start, beat, bars, 4, 404, 12, 0.16f, Wave::triangle, lead);
        if (section == 3) melody(track, section_start, beat, bars, 4, 505, 24, 0.12f, Wave::triangle, lead);
    }
    return track.finish(0.8f);
}

}  // namespace

std::span<const ClipRecipe> loop_clips() {
    static constexpr ClipRecipe recipes[] = {
        {"engine", make_engine, false},
        {"engine_load", make_engine_load, true},
        {"wind", make_wind, true},
        {"menu_music", make_menu_music, true},
        {"level_music", make_level_music, true},
    };
    return recipes;
}

}  // namespace rf
