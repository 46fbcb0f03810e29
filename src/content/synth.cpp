// Synthesis helpers for the code-made sound clips.
#include "content/synth.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>
#include <type_traits>

#include "platform/audio/clip_worker.h"

namespace rf::synth {

namespace {
// Notes are queued on a Track and mixed only when its samples are next needed: they are sorted by
// start, split into runs, rendered by up to four threads into separate buffers and added into one.
// Each note steps a Phasor and shapes its sine and cosine into a timbre, under straight ramps read
// from Envelope::at. Finishing a track fades a one-shot, scales the peak and moves the buffer into
// the clip. The oscillators, decays, noise and filters carry running state, so they must be
// stepped exactly once per sample, in order.
constexpr double k_tau = 6.283185307179586;
}

float midi_hz(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

Phasor::Phasor(double cycles_per_sample, double phase)
    : s_(std::sin(k_tau * phase)),
      c_(std::cos(k_tau * phase)),
      step_s_(std::sin(k_tau * cycles_per_sample)),
      step_c_(std::cos(k_tau * cycles_per_sample)) {}

// The factor is applied once per sample: 0.008 s at 44100 Hz is 352.8 samples, so it is about
// 0.9972 and the value reaches 1/e after that many steps.
Decay::Decay(double time_constant_seconds, int rate)
    : factor_(std::exp(-1.0 / (time_constant_seconds * rate))) {}

namespace {
constexpr int k_sine_size = 4096;
struct SineTable {
    // One entry beyond the period gives the last step, 4095, a right-hand neighbour to interpolate
    // towards.
    float v[k_sine_size + 1];
    SineTable() {
        for (int i = 0; i <= k_sine_size; ++i) v[i] = float(std::sin(k_tau * i / k_sine_size));
    }
};
const SineTable k_sine;
}  // namespace

// The index is not checked, so `cycles` must not be negative or reach past the period; Sine::next
// drops whole cycles from its phase for this. 0.25 lands on entry 1024, the crest.
float Sine::at(double cycles) {
    const double x = cycles * k_sine_size;
    const auto i = int(x);
    const float frac = float(x - i);
    return k_sine.v[i] + frac * (k_sine.v[i + 1] - k_sine.v[i]);
}

Resonator::Resonator(float centre_hz, float q, int rate) : damp_(1.0f / q), per_hz_(1.0f / float(rate)) {
    tune(centre_hz);
}

// Only the coefficient changes, not the filter's state, so retuning in mid-stream does not restart
// the sound. 3000 Hz at 44100 gives about 0.42; the cap of 1 is reached at a sixth of the rate,
// 7350 Hz, and higher centres all act like that one.
void Resonator::tune(float centre_hz) {
    // Stable while f stays below about 1.
    f_ = std::min(1.0f, 2.0f * float(std::sin(k_tau * 0.5 * std::min(centre_hz * per_hz_, 0.25f))));
}

float Noise::next() {
    // xorshift32: the same sequence everywhere.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The low 24 bits fit a float exactly; divided by 2^23 they run from 0 to just under 2, so the
    // result includes -1 but never reaches 1.
    return float(state_ & 0xFFFFFFu) / float(0x800000) - 1.0f;
}

float wave_at(Wave wave, double phase) {
    const double x = k_tau * phase;
    return wave_from(wave, std::sin(x), std::cos(x));
}

namespace {
// Harmonics from one sine and cosine by the multiple-angle identities: a fifth of the cost.
template <Wave W>
float wave_of(double s, double c) {
    const double s2 = s * s;
    if constexpr (W == Wave::sine) {
        return float(s);
    } else if constexpr (W == Wave::soft_square) {
        // Odd harmonics at 1/n, as in a square wave cut off after the seventh. They are
        // polynomials in the sine alone, so the cosine is not needed.
        const double sin3 = s * (3 - 4 * s2), sin5 = s * (5 - s2 * (20 - 16 * s2));
        const double sin7 = s * (7 - s2 * (56 - s2 * (112 - 64 * s2)));
        return float(s + sin3 / 3 + sin5 / 5 + sin7 / 7) * 0.85f;
    } else if constexpr (W == Wave::triangle) {
        // Odd harmonics at 1/n² with alternating signs, which line up at the crest: 1 + 1/9 +
        // 1/25, times 0.9, is about 1.04.
        const double sin3 = s * (3 - 4 * s2), sin5 = s * (5 - s2 * (20 - 16 * s2));
        return float(s - sin3 / 9 + sin5 / 25) * 0.9f;
    } else {
        // Harmonics 1, 2 and 4; the bracket below is sin 4x, made by doubling the angle twice.
        const double sin2 = 2 * s * c, cos2 = 1 - 2 * s2;
        return float(s + 0.5 * sin2 + 0.25 * (2 * sin2 * cos2)) * 0.6f;
    }
}

// Calls `f` with the wave as a compile-time constant, so per-sample code has no switch in it.
template <class F>
auto with_wave(Wave wave, F&& f) {
    switch (wave) {
        case Wave::sine:
            return f(std::integral_constant<Wave, Wave::sine>{});
        case Wave::soft_square:
            return f(std::integral_constant<Wave, Wave::soft_square>{});
        case Wave::triangle:
            return f(std::integral_constant<Wave, Wave::triangle>{});
        case Wave::organ:
            break;
    }
    return f(std::integral_constant<Wave, Wave::organ>{});
}
}  // namespace

float wave_from(Wave wave, double s, double c) {
    return with_wave(wave, [&](auto w) { return wave_of<w()>(s, c); });
}

float Envelope::at(float t, float held) const {
    const auto sustained = [&](float s) {
        // The strict comparisons keep a zero attack or decay from ever being divided by.
        if (s < attack) return s / attack;
        if (s < attack + decay) return 1.0f - (1.0f - sustain) * (s - attack) / decay;
        return sustain;
    };
    if (t < 0) return 0;
    if (t < held) return sustained(t);
    // The release falls from whatever level the note had reached, so a note let go in mid-attack
    // does not jump. With a zero release the quotient is infinite or NaN, and 0.0f as the first
    // argument of std::max turns either into silence.
    return std::max(0.0f, sustained(held) * (1.0f - (t - held) / release));
}

Track::Track(double seconds, bool loop, int rate)
    : samples_(size_t(std::llround(seconds * rate)), 0.0f), loop_(loop), rate_(rate) {}

void Track::add(int64_t index, float value) {
    mix_notes();
    const auto n = int64_t(samples_.size());
    if (loop_) {
        index %= n;
        // The remainder keeps the sign of the index: in a loop of 100 samples, -1 stays -1 and
        // becomes 99 here.
        if (index < 0) index += n;
    } else if (index < 0 || index >= n) {
        return;
    }
    samples_[size_t(index)] += value;
}

void Track::note(double start, float held, float hz, float level, Wave wave, const Envelope& envelope) {
    notes_.push_back({start, held, hz, level, wave, envelope});
}

namespace {
int64_t first_sample(double start, int rate) {
    return std::llround(start * rate);
}
int64_t note_samples(float held, const Envelope& envelope, int rate) {
    return int64_t(std::ceil((held + envelope.release) * rate));
}
}  // namespace

void Track::mix_notes() {
    if (notes_.empty() || samples_.empty()) {
        notes_.clear();
        return;
    }
    // A tune has hundreds of notes: each thread takes a run of them close in time and mixes them
    // into a buffer spanning just their samples, which is then added in (wrapping in a loop).
    std::stable_sort(notes_.begin(), notes_.end(),
                     [](const Note& a, const Note& b) { return a.start < b.start; });
    // Fewer than 32 notes stay on the calling thread; 50 notes make three shares, split at 16 and
    // 33. hardware_concurrency may return 0, hence the inner floor of 1.
    constexpr size_t k_min_share = 16;
    const size_t threads =
        on_clip_worker()
            ? 1
            : std::clamp<size_t>(notes_.size() / k_min_share, 1,
                                 std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
    const auto n = int64_t(samples_.size());
    // Each thread writes only its own span and just reads the notes and settings, so no lock is
    // needed.
    std::vector<Span> parts(threads);
    auto work = [&](size_t t) {
        const size_t from = notes_.size() * t / threads, to = notes_.size() * (t + 1) / threads;
        int64_t lo = std::numeric_limits<int64_t>::max(), hi = std::numeric_limits<int64_t>::min();
        for (size_t i = from; i < to; ++i) {
            const int64_t first = first_sample(notes_[i].start, rate_);
            lo = std::min(lo, first);
            hi = std::max(hi, first + note_samples(notes_[i].held, notes_[i].envelope, rate_));
        }
        // A one-shot's span is cut to the track, while a loop's may start below 0 or run past the
        // end and is wrapped when added. A run wholly outside a one-shot leaves its part empty.
        if (!loop_) lo = std::max<int64_t>(lo, 0), hi = std::min(hi, n);
        if (hi <= lo) return;
        parts[t].base = lo;
        parts[t].samples.assign(size_t(hi - lo), 0.0f);
        for (size_t i = from; i < to && !clip_builds_stopping(); ++i) render(notes_[i], parts[t]);
    };
    std::vector<std::thread> workers;
    for (size_t t = 1; t < threads; ++t) workers.emplace_back(work, t);
    work(0);
    // All workers must be joined before the throw below: they use this function's locals, and
    // destroying a joinable std::thread ends the program.
    for (auto& w : workers) w.join();
    // A quit does not wait for a tune nobody will hear.
    if (clip_builds_stopping()) throw std::runtime_error("synthesis stopped: the app is quitting");
    for (const Span& part : parts) {
        // The second remainder brings a negative base into range: -5 in a loop of 100 samples
        // starts at 95.
        int64_t index = loop_ ? (part.base % n + n) % n : part.base;
        for (float v : part.samples) {
            samples_[size_t(index)] += v;
            if (++index == n) index = 0;  // only a loop reaches its end: a one-shot's span stops there
        }
    }
    notes_.clear();
}

void Track::render(const Note& note, Span& into) const {
    with_wave(note.wave, [&](auto w) { render_as<w()>(note, into); });
}

template <Wave W>
void Track::render_as(const Note& note, Span& into) const {
    const auto& [start, held, hz, level, wave, envelope] = note;
    const int64_t length = note_samples(held, envelope, rate_);
    const int64_t offset = first_sample(start, rate_) - into.base;  // of the note's first sample in the span
    const auto size = int64_t(into.samples.size());
    Phasor carrier(double(hz) / rate_);
    // The envelope is linear between its breakpoints, so each stretch is one ramp: a multiply-add a
    // sample instead of its branches and divisions.
    const float end = held + envelope.release;
    // Sorting is needed because a note can end before its decay does. With attack 0.004, decay
    // 0.12, held 0.08 and release 0.15 the marks become 0, 0.004, 0.08, 0.124 and 0.23, and the
    // release is simply drawn as two pieces of one line.
    float marks[] = {0, envelope.attack, envelope.attack + envelope.decay, held, end};
    for (float& m : marks) m = std::clamp(m, 0.0f, end);
    std::sort(std::begin(marks), std::end(marks));
    int64_t i = 0;
    for (size_t k = 0; k + 1 < std::size(marks); ++k) {
        const float t0 = marks[k], t1 = marks[k + 1];
        // The last stretch runs to the full rounded-up length, so float rounding of the end mark
        // cannot drop the final sample.
        const int64_t stop =
            k + 2 == std::size(marks) ? length : std::min(length, int64_t(std::ceil(double(t1) * rate_)));
        // Marks that coincide give an empty stretch; skipping it also avoids a zero division in
        // the slope.
        if (t1 <= t0 || i >= stop) continue;
        const float v0 = envelope.at(t0, held);
        const float slope = (envelope.at(t1, held) - v0) / (t1 - t0);
        // The carrier advances in the loop header, so samples skipped before the track's start
        // still move the phase and the audible part begins where it should.
        for (; i < stop; ++i, carrier.advance()) {
            const int64_t at = offset + i;
            if (at >= size) return;
            if (at < 0) continue;  // before the start of a one-shot
            const float t = float(i) / float(rate_);
            into.samples[size_t(at)] +=
                level * std::max(0.0f, v0 + slope * (t - t0)) * wave_of<W>(carrier.sin(), carrier.cos());
        }
    }
}

ClipData Track::finish(float peak) {
    mix_notes();
    if (!loop_) {
        // At 44100 Hz these are 88 and 441 samples, or the whole clip if it is shorter. Both fades
        // multiply the outermost sample by 0, so the clip starts and ends without a click.
        const size_t in = std::min(samples_.size(), size_t(rate_ / 500));
        const size_t out = std::min(samples_.size(), size_t(rate_ / 100));
        for (size_t i = 0; i < in; ++i) samples_[i] *= float(i) / float(in);
        for (size_t i = 0; i < out; ++i) samples_[samples_.size() - 1 - i] *= float(i) / float(out);
    }
    // The peak is measured after the fades, so they cannot lower it afterwards. An all-silent clip
    // is left as it is instead of being divided by zero.
    float loudest = 0;
    for (float s : samples_) loudest = std::max(loudest, std::abs(s));
    if (loudest > 0) {
        for (float& s : samples_) s *= peak / loudest;
    }
    ClipData clip;
    clip.sample_rate = rate_;
    // The buffer is moved out, so finishing must be the last thing done with a track.
    clip.samples = std::move(samples_);
    clip.loopable = loop_;
    return clip;
}

void low_pass(std::vector<float>& samples, float cutoff, bool wrap, int rate) {
    if (samples.empty()) return;
    // The share of the gap to the input closed per sample: 3500 Hz at 44100 gives about 0.39.
    const float alpha = 1.0f - std::exp(-float(k_tau) * cutoff / float(rate));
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

void band_pass(std::vector<float>& samples, float centre, float q, bool wrap, int rate) {
    Resonator r(centre, q, rate);
    if (wrap) {
        // The outputs of this pass are dropped; it only leaves the filter in the state the loop's
        // end would hand to its start.
        for (float s : samples) r.feed(s);
    }
    for (float& s : samples) {
        r.feed(s);
        s = r.band();
    }
}

void high_pass(std::vector<float>& samples, float cutoff, bool wrap, int rate) {
    // low_pass works in place, so it needs a copy to leave the original for the subtraction.
    std::vector<float> low = samples;
    low_pass(low, cutoff, wrap, rate);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] -= low[i];
}

}  // namespace rf::synth
