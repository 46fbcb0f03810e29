// Sound synthesis helpers: a mix buffer that can wrap around (seamless loops), tones with
// envelopes, deterministic noise and simple filters. Mono, 44100 Hz unless a track asks for less.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/scene/asset_data.h"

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
// The same from the sine and cosine of the phase angle.
float wave_from(Wave wave, double sin, double cos);

// sin and cos of an angle growing by a fixed step each sample, by rotation: two multiplies and
// adds a sample where sin and cos cost a hundred instructions (the drift over a minute of samples
// is below 1e-10).
class Phasor {
  public:
    // `cycles_per_sample`: frequency over sample rate; `phase`: start angle in cycles.
    explicit Phasor(double cycles_per_sample, double phase = 0);
    double sin() const { return s_; }
    double cos() const { return c_; }
    void advance() {
        const double c = c_ * step_c_ - s_ * step_s_;
        s_ = s_ * step_c_ + c_ * step_s_;
        c_ = c;
    }

  private:
    double s_, c_, step_s_, step_c_;
};

// A sine whose frequency may change every sample, from a table: a lookup and a lerp where sin costs
// a hundred instructions.
class Sine {
  public:
    explicit Sine(int rate = k_sample_rate) : per_hz_(1.0 / rate) {}
    // The sine at the current phase, then the phase moves on by one sample at `hz`.
    float next(double hz) {
        const float v = at(phase_);
        phase_ += hz * per_hz_;
        phase_ -= double(int64_t(phase_));
        return v;
    }
    // sin(2 pi cycles) for cycles in 0..1.
    static float at(double cycles);

  private:
    double per_hz_, phase_ = 0;
};

// A state-variable filter (band and low outputs) whose centre may move while it runs.
class Resonator {
  public:
    Resonator(float centre_hz, float q, int rate = k_sample_rate);
    void tune(float centre_hz);
    // Feeds one sample; band() and low() are then the filtered outputs.
    void feed(float in) {
        low_ += f_ * band_;
        const float high = in - low_ - damp_ * band_;
        band_ += f_ * high;
    }
    float band() const { return band_; }
    float low() const { return low_; }

  private:
    float f_ = 0, damp_, band_ = 0, low_ = 0;
    float per_hz_;
};

// exp(-t / time_constant) for t = 0, 1, 2, ... samples, by one multiply a sample.
class Decay {
  public:
    explicit Decay(double time_constant_seconds, int rate = k_sample_rate);
    double value() const { return v_; }
    void advance() { v_ *= factor_; }

  private:
    double v_ = 1, factor_;
};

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
    Track(double seconds, bool loop, int rate = k_sample_rate);
    size_t size() const { return samples_.size(); }
    int rate() const { return rate_; }
    // The sample index of `seconds`.
    int64_t at(double seconds) const { return std::llround(seconds * rate_); }
    // Adds `value` at sample index (wrapping in a loop, dropped past the end otherwise).
    void add(int64_t index, float value);
    // A note: `wave` at `hz` starting at `start` seconds, held `held` seconds, shaped by `envelope`.
    // Notes are mixed in when the samples are next used, many of them on a few threads at once.
    void note(double start, float held, float hz, float level, Wave wave, const Envelope& envelope);
    std::vector<float>& samples() {
        mix_notes();
        return samples_;
    }
    // Scales the peak to `peak`; a one-shot also gets a 2 ms fade-in and a 10 ms fade-out.
    ClipData finish(float peak = 0.9f);

  private:
    struct Note {
        double start;
        float held, hz, level;
        Wave wave;
        Envelope envelope;
    };
    // Samples from index `base` on (before wrapping).
    struct Span {
        int64_t base = 0;
        std::vector<float> samples;
    };
    void mix_notes();
    void render(const Note& note, Span& into) const;
    template <Wave W>
    void render_as(const Note& note, Span& into) const;

    std::vector<float> samples_;
    std::vector<Note> notes_;
    bool loop_;
    int rate_;
};

// One-pole low-pass with `cutoff` Hz, in place. `wrap` filters the buffer as one period of a loop.
void low_pass(std::vector<float>& samples, float cutoff, bool wrap = false, int rate = k_sample_rate);
// Resonant band-pass around `centre` Hz, in place, wrapping like low_pass.
void band_pass(std::vector<float>& samples, float centre, float q, bool wrap = false,
               int rate = k_sample_rate);
// One-pole high-pass: the signal minus its low-passed copy.
void high_pass(std::vector<float>& samples, float cutoff, bool wrap = false, int rate = k_sample_rate);

}  // namespace rf::synth
