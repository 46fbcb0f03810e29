// Every synthesized clip is finite, within -1..1 and of its declared length; loops repeat seamlessly.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/scene/assets.h"

namespace rf {
namespace {

struct Declared {
    double seconds;
    bool loop;
    int rate = 44100;
};

// The lengths the sound design asks for; loops are whole bars or whole seconds.
const std::map<std::string, Declared> k_declared = {
    {"click", {0.06, false}},
    {"explosion", {2.0, false}},
    {"splash", {0.9, false}},
    {"chime", {1.0, false}},
    {"fuel", {0.6, false}},
    {"pop", {0.2, false}},
    {"boost", {0.8, false}},
    {"complete", {2.0, false}},
    {"failed", {2.0, false}},
    {"engine", {1.0, true}},
    {"engine_load", {1.0, true}},
    {"wind", {2.0, true}},
    // The tunes: sixteen bars each, at half the rate (their highest partials are far below 11 kHz).
    {"menu_music", {32.0, true, 22050}},
    {"level_music", {64 * 60.0 / 140.0, true, 22050}},
};

// How far the wrap from the last sample to the first jumps, in units of the clip's typical
// sample-to-sample step (1 is an ordinary step).
double loop_jump(const std::vector<float>& s) {
    double sum = 0;
    for (size_t i = 0; i + 1 < s.size(); ++i) sum += double(s[i + 1] - s[i]) * double(s[i + 1] - s[i]);
    const double rms_step = std::sqrt(sum / double(s.size() - 1));
    return std::abs(double(s.front() - s.back())) / rms_step;
}

TEST(Clips, EveryRegisteredClipIsFiniteInRangeAndOfItsDeclaredLength) {
    Assets& assets = Assets::instance();
    const auto names = assets.names(AssetKind::clip);
    EXPECT_EQ(names.size(), k_declared.size());
    for (const std::string& name : names) {
        auto declared = k_declared.find(name);
        ASSERT_NE(declared, k_declared.end()) << "clip:" << name << " has no declared length here";
        const ClipData& clip = *assets.clip(name);
        EXPECT_EQ(clip.sample_rate, declared->second.rate) << name;
        EXPECT_EQ(clip.samples.size(), size_t(std::llround(declared->second.seconds * declared->second.rate)))
            << name;
        EXPECT_EQ(clip.loopable, declared->second.loop) << name;
        float peak = 0;
        for (float s : clip.samples) {
            ASSERT_TRUE(std::isfinite(s)) << name;
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_LE(peak, 1.0f) << name;
        EXPECT_GT(peak, 0.5f) << name << " is too quiet";
    }
}

TEST(Clips, LoopsRepeatWithoutAJump) {
    for (const auto& [name, declared] : k_declared) {
        if (!declared.loop) continue;
        EXPECT_LT(loop_jump(Assets::instance().clip(name)->samples), 3.0) << name;
    }
}

TEST(Clips, OneShotsStartAndEndInSilence) {
    for (const auto& [name, declared] : k_declared) {
        if (declared.loop) continue;
        const auto& s = Assets::instance().clip(name)->samples;
        EXPECT_LT(std::abs(s.front()), 1e-3f) << name;
        EXPECT_LT(std::abs(s.back()), 1e-3f) << name;
    }
}

TEST(Clips, TheLoopCheckCatchesACutMidPeriod) {
    std::vector<float> cut(4410);    // 44.15 periods of 441.5 Hz
    std::vector<float> whole(4410);  // 44 periods of 440 Hz
    for (size_t i = 0; i < cut.size(); ++i) {
        cut[i] = 0.9f * float(std::sin(2 * 3.14159265358979 * 441.5 * double(i) / 44100));
        whole[i] = 0.9f * float(std::sin(2 * 3.14159265358979 * 440.0 * double(i) / 44100));
    }
    EXPECT_GT(loop_jump(cut), 3.0);
    EXPECT_LT(loop_jump(whole), 1.5);
}

}  // namespace
}  // namespace rf
