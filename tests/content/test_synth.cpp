// Synthesis building blocks: timbres, envelopes, the wrapping mix buffer and looped filtering.
#include <gtest/gtest.h>

#include <cmath>

#include "content/synth.h"

namespace rf::synth {
namespace {

constexpr double k_tau = 6.283185307179586;

TEST(Synth, WavesAreTheirHarmonicSums) {
    struct Case {
        Wave wave;
        std::vector<std::pair<int, double>> harmonics;  // (number, amplitude)
        double scale;
    };
    const Case cases[] = {
        {Wave::sine, {{1, 1}}, 1},
        {Wave::soft_square, {{1, 1}, {3, 1 / 3.0}, {5, 1 / 5.0}, {7, 1 / 7.0}}, 0.85},
        {Wave::triangle, {{1, 1}, {3, -1 / 9.0}, {5, 1 / 25.0}}, 0.9},
        {Wave::organ, {{1, 1}, {2, 0.5}, {4, 0.25}}, 0.6},
    };
    for (const Case& c : cases) {
        for (double phase = -1.3; phase < 2.5; phase += 0.0137) {
            double expected = 0;
            for (auto [n, amplitude] : c.harmonics) expected += amplitude * std::sin(k_tau * n * phase);
            ASSERT_NEAR(wave_at(c.wave, phase), expected * c.scale, 1e-5) << int(c.wave) << " at " << phase;
        }
    }
}

// The recurrences stand in for sin, cos and exp per sample: they must stay on them over the
// longest clip and beyond (a minute of samples).
TEST(Synth, RecurrencesFollowSinCosAndExp) {
    const double rates[] = {11.0, 55.0 * 8, 1046.5, 8000.0};
    for (double hz : rates) {
        Phasor p(hz / k_sample_rate, 0.3);
        Decay d(0.42);
        for (int i = 0; i < 60 * k_sample_rate; ++i, p.advance(), d.advance()) {
            if (i % 977 != 0) continue;
            const double x = k_tau * (hz * i / k_sample_rate + 0.3);
            ASSERT_NEAR(p.sin(), std::sin(x), 1e-9) << hz << " Hz, sample " << i;
            ASSERT_NEAR(p.cos(), std::cos(x), 1e-9) << hz << " Hz, sample " << i;
            const double e = std::exp(-double(i) / (0.42 * k_sample_rate));
            ASSERT_NEAR(d.value(), e, 1e-12 + 1e-9 * e) << "sample " << i;
        }
    }
}

// The table sine follows sin with the frequency changing every sample, over a minute of samples.
TEST(Synth, TableSineFollowsSinThroughASweep) {
    Sine table;
    double phase = 0;
    for (int i = 0; i < 60 * k_sample_rate; ++i) {
        const double hz = 30 + 4000 * (0.5 + 0.5 * std::sin(i * 1e-5));
        if (i % 977 == 0)
            ASSERT_NEAR(table.next(hz), std::sin(k_tau * phase), 2e-6) << "sample " << i;
        else
            table.next(hz);
        phase += hz / k_sample_rate;
        phase -= std::floor(phase);
    }
}

// The band-pass passes its centre and holds back what lies far from it, wherever it is tuned.
TEST(Synth, ResonatorPassesItsCentre) {
    auto gain = [](float centre, double hz) {
        std::vector<float> s(size_t(k_sample_rate / 2));
        for (size_t i = 0; i < s.size(); ++i) s[i] = float(std::sin(k_tau * hz * double(i) / k_sample_rate));
        band_pass(s, centre, 2);
        double peak = 0;
        for (size_t i = s.size() / 2; i < s.size(); ++i) peak = std::max(peak, double(std::abs(s[i])));
        return peak;
    };
    for (float centre : {200.0f, 1000.0f, 2500.0f}) {
        SCOPED_TRACE(centre);
        EXPECT_NEAR(gain(centre, centre), 2.0, 0.3) << "Q times the input at the centre";
        EXPECT_LT(gain(centre, centre * 8), 0.3);
        EXPECT_LT(gain(centre, centre / 8), 0.3);
    }
}

// A note mixed by recurrence into a loop sounds as the same note worked out sample by sample,
// wrapping over the loop point, at the full rate and at the tunes' half rate.
TEST(Synth, NoteMatchesItsDirectFormulaAcrossTheLoopPoint) {
    const Envelope env{0.01f, 0.05f, 0.6f, 0.1f};
    for (auto [loop, rate] :
         {std::pair{true, k_sample_rate}, {false, k_sample_rate}, {true, k_sample_rate / 2}}) {
        Track track(0.5, loop, rate);
        const double start = 0.4;
        track.note(start, 0.2f, 440, 0.5f, Wave::organ, env);
        const auto n = int64_t(track.size());
        const int64_t first = std::llround(start * rate);
        const auto length = int64_t(std::ceil(0.3 * rate));
        for (int64_t i = 0; i < length; i += 13) {
            const float t = float(i) / float(rate);
            const float expected = 0.5f * env.at(t, 0.2f) * wave_at(Wave::organ, 440.0 * double(i) / rate);
            const int64_t at = first + i;
            if (!loop && at >= n) break;
            ASSERT_NEAR(track.samples()[size_t(at % n)], expected, 1e-6) << loop << " sample " << i;
        }
        if (!loop) {
            EXPECT_EQ(track.samples()[0], 0) << "nothing wraps in a one-shot";
        }
    }
}

TEST(Synth, EnvelopeRisesDecaysHoldsAndReleases) {
    const Envelope e{0.1f, 0.2f, 0.5f, 0.4f};
    const std::pair<float, float> cases[] = {
        {-0.1f, 0},   {0, 0},       {0.05f, 0.5f}, {0.1f, 1}, {0.2f, 0.75f},
        {0.3f, 0.5f}, {0.9f, 0.5f}, {1.2f, 0.25f}, {1.4f, 0}, {3, 0},
    };
    for (auto [t, level] : cases) EXPECT_NEAR(e.at(t, 1.0f), level, 1e-5f) << t;
    // Let go during the attack: the release starts from where the level was.
    EXPECT_NEAR(e.at(0.25f, 0.05f), 0.5f * 0.5f, 1e-5f);
}

TEST(Synth, LoopsWrapAndOneShotsCutOff) {
    Track loop(0.01, true), once(0.01, false);  // 441 samples
    for (Track* t : {&loop, &once}) {
        t->add(440, 1);
        t->add(441, 2);
        t->add(-1, 3);
    }
    EXPECT_EQ(loop.samples()[0], 2);
    EXPECT_EQ(loop.samples()[440], 4);
    EXPECT_EQ(once.samples()[0], 0);
    EXPECT_EQ(once.samples()[440], 1);
}

TEST(Synth, FinishScalesThePeakAndFadesOneShots) {
    Track once(0.1, false);
    for (float& s : once.samples()) s = 2;
    const ClipData clip = once.finish(0.5f);
    EXPECT_FALSE(clip.loopable);
    EXPECT_EQ(clip.samples.front(), 0);
    EXPECT_EQ(clip.samples.back(), 0);
    EXPECT_FLOAT_EQ(clip.samples[clip.samples.size() / 2], 0.5f);
}

TEST(Synth, WrappedLowPassContinuesAcrossTheLoopPoint) {
    // A square wave of whole periods: the filtered start must continue the filtered end.
    std::vector<float> plain(4410), wrapped;
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = (i / 441) % 2 ? 1.0f : -1.0f;
    wrapped = plain;
    low_pass(plain, 200);
    low_pass(wrapped, 200, true);
    const float step = std::abs(wrapped[1] - wrapped[0]);
    EXPECT_LT(std::abs(wrapped.front() - wrapped.back()), 2 * step);
    EXPECT_GT(std::abs(plain.front() - plain.back()), 0.5f) << "without wrap the filter starts from rest";
}

}  // namespace
}  // namespace rf::synth
