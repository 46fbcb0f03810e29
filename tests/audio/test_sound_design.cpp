// Coarse properties of the synthesized sounds that go when one of their layers goes: the engine's
// harmonics and roughness, the explosion's thump and tail, effects unlike each other, tunes whose
// sections differ.
#include <gtest/gtest.h>

#include <map>

#include "audio/clips.h"
#include "platform/audio/audio_device.h"
#include "platform/backend/openal/openal_audio.h"
#include "platform/scene/assets.h"

namespace rf {
namespace {

constexpr int k_rate = 44100;
constexpr double k_firing_hz = 55;  // the engine loop's fundamental at pitch 1

const ClipData& clip(const char* name) {
    return *Assets::instance().clip(name);
}

std::vector<float> seconds_of(const ClipData& c, double from, double to) {
    const auto a = size_t(from * c.sample_rate), b = std::min(c.samples.size(), size_t(to * c.sample_rate));
    return {c.samples.begin() + long(a), c.samples.begin() + long(b)};
}

// What OpenAL mixes of `name` looping at `pitch` for `seconds` (left channel).
std::vector<float> mixed(const char* name, float pitch, double seconds = 1.5) {
    auto backend = OpenalAudio::open_loopback(k_rate);
    EXPECT_NE(backend, nullptr);
    OpenalAudio* openal = backend.get();
    AudioDevice device(std::move(backend));
    device.play(Assets::instance().clip(name), {.pitch = pitch, .loop = true});
    device.update(seconds);
    return test::channel(openal->last_mix(), 0);
}

// The pitches the flight controller gives the engine loop standing, at full throttle and boosted.
TEST(SoundDesign, EngineHarmonicPeaksMoveUpWithThePitchOfTheSpeed) {
    double last_peak = 0;
    for (float pitch : {0.8f, 1.0f, 1.125f}) {
        SCOPED_TRACE(pitch);
        const auto power = test::power_spectrum(mixed("engine", pitch));
        const double fundamental = k_firing_hz * pitch;
        // Harmonic peaks stand well above the floor half-way between them.
        for (int h = 1; h <= 4; ++h) {
            const double on = test::band(power, k_rate, fundamental * (h - 0.1), fundamental * (h + 0.1));
            const double off = test::band(power, k_rate, fundamental * (h + 0.4), fundamental * (h + 0.6));
            EXPECT_GT(on, 10 * off) << "harmonic " << h;
        }
        const double peak = test::strongest(power, k_rate, 30, 400);
        const double harmonic = peak / fundamental;
        EXPECT_NEAR(harmonic, std::round(harmonic), 0.05)
            << "the strongest peak is a harmonic: " << peak << " Hz";
        EXPECT_GT(peak, last_peak);
        last_peak = peak;
    }
}

TEST(SoundDesign, EngineFiringsDifferInLoudness) {
    // Loudness of each of the 55 firings in the loop: an ideal stack would repeat exactly.
    const auto& s = clip("engine").samples;
    const double per_firing = double(s.size()) / k_firing_hz;
    std::vector<double> loudness;
    for (int k = 0; k < int(k_firing_hz); ++k) {
        const auto from = size_t(k * per_firing), to = size_t((k + 1) * per_firing);
        loudness.push_back(test::rms({s.begin() + long(from), s.begin() + long(to)}));
    }
    double mean = 0, spread = 0;
    for (double l : loudness) mean += l / double(loudness.size());
    for (double l : loudness) spread += (l - mean) * (l - mean) / double(loudness.size());
    EXPECT_GT(std::sqrt(spread) / mean, 0.04);
}

TEST(SoundDesign, ExplosionHasALowThumpAndANoiseTail) {
    const ClipData& boom = clip("explosion");
    const auto start = test::power_spectrum(seconds_of(boom, 0, 0.4));
    EXPECT_GT(test::band(start, k_rate, 20, 150) / test::band(start, k_rate, 20, 20000), 0.25)
        << "a thump under the blast";
    EXPECT_GT(test::band(start, k_rate, 500, 4000) / test::band(start, k_rate, 20, 20000), 0.05)
        << "a bright blast at first";
    // Still sounding a second in, as noise: no bin stands far above its neighbours, as a tone would.
    const auto tail_samples = seconds_of(boom, 1.0, 1.7);
    EXPECT_GT(test::rms(tail_samples), 0.01);
    const auto tail = test::power_spectrum(tail_samples);
    for (size_t k = 12; k + 12 < tail.size(); ++k) {
        double around = 0;
        for (size_t j = k - 12; j <= k + 12; ++j)
            if (j + 2 < k || j > k + 2) around += tail[j] / 20;
        ASSERT_LT(tail[k], 25 * around)
            << "a tone at " << double(k) * k_rate / double(2 * tail.size()) << " Hz";
    }
}

// Where the energy sits and how long it lasts, per effect.
struct Shape {
    double centroid;  // Hz
    double length;    // seconds until the level stays below a tenth of its peak
};

Shape shape_of(const ClipData& c) {
    const auto power = test::power_spectrum(c.samples);
    const float top = test::peak(c.samples);
    size_t last = 0;
    for (size_t i = 0; i < c.samples.size(); ++i)
        if (std::abs(c.samples[i]) > 0.1f * top) last = i;
    return {test::centroid(power, c.sample_rate), double(last) / c.sample_rate};
}

TEST(SoundDesign, EffectsAreUnlikeEachOther) {
    const char* effects[] = {"click", "explosion", "splash", "chime", "fuel", "pop", "boost"};
    std::map<std::string, Shape> shapes;
    for (const char* e : effects) shapes[e] = shape_of(clip(e));
    for (const auto& [a, sa] : shapes) {
        for (const auto& [b, sb] : shapes) {
            if (a >= b) continue;
            const double pitch_apart =
                std::max(sa.centroid, sb.centroid) / std::min(sa.centroid, sb.centroid);
            const double length_apart = std::max(sa.length, sb.length) / std::min(sa.length, sb.length);
            EXPECT_TRUE(pitch_apart > 1.3 || length_apart > 1.5)
                << a << " (" << sa.centroid << " Hz, " << sa.length << " s) and " << b << " (" << sb.centroid
                << " Hz, " << sb.length << " s) sound alike";
        }
    }
}

// Normalised correlation of two equally long stretches: 1 for the same phrase.
double likeness(const std::vector<float>& a, const std::vector<float>& b) {
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    return ab / std::sqrt(aa * bb);
}

TEST(SoundDesign, TuneSectionsDiffer) {
    for (const char* tune : {"menu_music", "level_music"}) {
        SCOPED_TRACE(tune);
        const ClipData& c = clip(tune);
        const double section = c.length_seconds() / 4;
        std::vector<std::vector<float>> sections;
        for (int k = 0; k < 4; ++k) sections.push_back(seconds_of(c, k * section, (k + 1) * section));
        for (int a = 0; a < 4; ++a) {
            EXPECT_GT(test::rms(sections[size_t(a)]), 0.05) << "section " << a << " is silent";
            for (int b = a + 1; b < 4; ++b)
                EXPECT_LT(likeness(sections[size_t(a)], sections[size_t(b)]), 0.8)
                    << "sections " << a << " and " << b << " repeat each other";
        }
    }
}

}  // namespace
}  // namespace rf
