// Sound synthesis helpers: a mix buffer that can wrap around (seamless loops), tones with
// envelopes, deterministic noise and simple filters. 44100 Hz mono.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/asset_data.h"

namespace rf::synth {

constexpr int k_sample_rate = 44100;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float midi_hz(float note);

// Deterministic white noise in -1..1.
class Noise {
  public:
    explicit Noise(uint32_t seed = 1) : state_(seed * 2654435761u + 1u) {}
    float next();

  private:
    uint32_t state_;
};

// Timbres built from a few harmonics, so nothing aliases.
enum class Wave { sine, soft_square, triangle, organ };
// One period of `wave` at phase 0..1, roughly -1..1.
float wave_at(Wave wave, double phase);

struct Envelope {
    float attack = 0.005f;  // seconds to full level
    float decay = 0.1f;     // seconds from full level down to `sustain`
    float sustain = 0.7f;   // level held until the note ends
    float release = 0.1f;   // seconds to silence after the note ends
    // Level at `t` seconds after the start of a note held for `held` seconds.
    float at(float t, float held) const;
};

// A mix buffer. In a loop everything mixed past the end continues at the start, so a note ringing
// over the loop point sounds the same as in an endless repeat.
class Track {
  public:
    Track(double seconds, bool loop);
    size_t size() const { return samples_.size(); }
    // Adds `value` at sample index (wrapping in a loop, dropped past the end otherwise).
    void add(int64_t index, float value);
    // A note: `wave` at `hz` starting at `start` seconds, held `held` seconds, shaped by `envelope`.
    void note(double start, float held, float hz, float level, Wave wave, const Envelope& envelope);
    std::vector<float>& samples() { return samples_; }
    // Scales the peak to `peak`; a one-shot also gets a 2 ms fade-in and a 10 ms fade-out.
    ClipData finish(float peak = 0.9f);

  private:
    std::vector<float> samples_;
    bool loop_;
};

// One-pole low-pass with `cutoff` Hz, in place. `wrap` filters the buffer as one period of a loop.
void low_pass(std::vector<float>& samples, float cutoff, bool wrap = false);
// One-pole high-pass: the signal minus its low-passed copy.
void high_pass(std::vector<float>& samples, float cutoff, bool wrap = false);

}  // namespace rf::synth
