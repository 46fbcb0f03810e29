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
