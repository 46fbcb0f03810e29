// Sound effects made by code: button click, explosion, splash, ring chime, fuel pick-up, balloon
// pop, boost, and the mission complete and failed jingles. Oscillators are table sines and
// recurrences, so a whole set costs a few milliseconds.
#include <cmath>

#include "content/clip_recipes.h"
#include "content/synth.h"

namespace rf {

namespace {

using namespace synth;

float seconds(size_t i) {
    return float(i) / float(k_sample_rate);
}

// A short bright tick with a woody knock under it.
ClipData make_click() {
    Track track(0.06, false);
    Noise noise(7);
    Sine tick, knock;
    Decay fast(0.008), faster(0.002), body(0.012);
    auto& s = track.samples();
    for (size_t i = 0; i < s.size(); ++i, fast.advance(), faster.advance(), body.advance()) {
        s[i] = tick.next(1800) * float(fast.value()) + 0.4f * noise.next() * float(faster.value()) +
               0.5f * knock.next(420) * float(body.value());
    }
    return track.finish(0.8f);
}

// A low thump that sinks, a crack, a noise blast whose brightness falls away into a long rumbling
// tail, and crackles of debris.
ClipData make_explosion() {
    Track track(2.0, false);
    Noise noise(11);
    Sine thump;
    Decay sweep(0.1), thump_fade(0.22), crack(0.03), blast_fade(0.9), darken(0.3);
    Resonator tail(3000, 0.7f);
    auto& s = track.samples();
    float crackle = 0;
    for (size_t i = 0; i < s.size(); ++i, sweep.advance(), thump_fade.advance(), crack.advance(),
                blast_fade.advance(), darken.advance()) {
        const float t = seconds(i);
        // The cutoff falls from 3 kHz to a 150 Hz rumble.
        if (i % 64 == 0) tail.tune(150 + 2850 * float(darken.value()));
        const float n = noise.next();
        tail.feed(n);
        const float attack = std::min(1.0f, t / 0.004f);
        const float low = thump.next(35 + 55 * sweep.value()) * float(thump_fade.value());
        // Sparse sharp clicks, fewer as it dies down.
        if (noise.next() > 1.0f - 0.004f * float(blast_fade.value())) crackle = noise.next();
        crackle *= 0.96f;
        s[i] = attack * (1.4f * low + 0.8f * n * float(crack.value()) +
                         1.5f * tail.low() * float(blast_fade.value()) + 0.35f * crackle);
    }
    return track.finish(0.95f);
}

// A plunge, a wash of band-limited noise and a few rising bubbles.
ClipData make_splash() {
    Track track(0.9, false);
    Noise noise(23);
    auto& s = track.samples();
    for (float& v : s) v = noise.next();
    high_pass(s, 400.0f);
    low_pass(s, 3500.0f);
    Sine plunge;
    Decay drop(0.05), fade(0.1), wash(0.22);
    for (size_t i = 0; i < s.size(); ++i, drop.advance(), fade.advance(), wash.advance()) {
        const float t = seconds(i);
        s[i] = std::min(1.0f, t / 0.01f) * (s[i] * float(wash.value()) +
                                            0.6f * plunge.next(60 + 90 * drop.value()) * float(fade.value()));
    }
    const float bubbles[][2] = {{0.12f, 700}, {0.2f, 950}, {0.31f, 820}, {0.42f, 1100}, {0.55f, 900}};
    for (const auto& [start, hz] : bubbles) {
        Sine bubble;
        Decay ring(0.012);
        for (int i = 0; i < k_sample_rate / 25; ++i, ring.advance()) {
            const float t = seconds(size_t(i));
            track.add(track.at(start) + i, 0.25f * bubble.next(hz * (1.0 + 8.0 * t)) * float(ring.value()));
        }
    }
    return track.finish(0.85f);
}

// A bell partial: `ratio` times `hz`, ringing down with `decay` seconds from `start`.
void strike(Track& track, double start, float hz, float level, float decay) {
    Phasor partial(double(hz) / k_sample_rate);
    Decay ring(decay);
    auto& s = track.samples();
    for (auto i = size_t(track.at(start)), from = i; i < s.size(); ++i, partial.advance(), ring.advance()) {
        const float t = seconds(i - from);
        s[i] += level * float(partial.sin() * ring.value()) * std::min(1.0f, t / 0.002f);
    }
}

// Two bell strikes a fifth apart with a high sparkle; inharmonic partials make it ring like metal.
ClipData make_chime() {
    Track track(1.0, false);
    const float strikes[][2] = {{0.0f, midi_hz(88)}, {0.09f, midi_hz(95)}};
    for (const auto& [start, hz] : strikes) {
        const float partials[][3] = {{1.0f, 1.0f, 0.5f}, {2.76f, 0.5f, 0.25f}, {5.4f, 0.25f, 0.12f}};
        for (const auto& [ratio, level, decay] : partials) strike(track, start, hz * ratio, level, decay);
    }
    strike(track, 0.16, midi_hz(100), 0.2f, 0.08f);
    return track.finish(0.8f);
}

// Liquid glugs climbing into a bright two-note confirmation.
ClipData make_fuel() {
    Track track(0.6, false);
    auto& s = track.samples();
    Sine glug, tremolo;
    // Four glugs, each a quick upward chirp; the chirp's pitch climbs glug by glug.
    const size_t each = size_t(0.075 * k_sample_rate);
    for (size_t n = 0; n < 4; ++n) {
        Decay fade(0.025);
        for (size_t i = 0; i < each; ++i, fade.advance()) {
            const float hz = 300.0f + 120.0f * float(n) + 2200.0f * seconds(i);
            s[n * each + i] = 0.6f * glug.next(hz) * float(fade.value());
        }
    }
    const Envelope ding{0.004f, 0.12f, 0.4f, 0.15f};
    track.note(0.3, 0.08f, midi_hz(84), 0.35f, Wave::triangle, ding);
    track.note(0.38, 0.1f, midi_hz(91), 0.35f, Wave::triangle, ding);
    for (size_t i = 0; i < s.size(); ++i) s[i] *= 0.85f + 0.15f * tremolo.next(18);
    return track.finish(0.7f);
}

// A sharp burst with a short falling thump under it.
ClipData make_pop() {
    Track track(0.2, false);
    Noise noise(31);
    Sine thump;
    Decay sweep(0.02), burst(0.015), body(0.04);
    auto& s = track.samples();
    for (size_t i = 0; i < s.size(); ++i, sweep.advance(), burst.advance(), body.advance()) {
        s[i] = noise.next() * float(burst.value()) +
               0.8f * thump.next(80 + 140 * sweep.value()) * float(body.value());
    }
    return track.finish(0.9f);
}

// A whoosh: noise through a resonance sweeping up, over a rising tone.
ClipData make_boost() {
    Track track(0.8, false);
    Noise noise(41);
    Resonator sweep(300, 4);
    Sine tone;
    auto& s = track.samples();
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = seconds(i) / 0.8f;  // 0..1
        if (i % 32 == 0) sweep.tune(300 + 2700 * t * t);
        sweep.feed(noise.next());
        const float swell = Sine::at(0.5 * std::min(1.0f, t * 1.25f));
        s[i] = swell * (sweep.band() + 0.25f * tone.next(110 + 330 * t));
    }
    return track.finish(0.8f);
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

}  // namespace

std::span<const ClipRecipe> effect_clips() {
    static constexpr ClipRecipe recipes[] = {
        {"click", make_click, false}, {"explosion", make_explosion, true}, {"splash", make_splash, true},
        {"chime", make_chime, false}, {"fuel", make_fuel, false},          {"pop", make_pop, false},
        {"boost", make_boost, false}, {"complete", make_complete, true},   {"failed", make_failed, true},
    };
    return recipes;
}

}  // namespace rf
