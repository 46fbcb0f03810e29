// Voice bookkeeping of the mixer, the same on the headless and the OpenAL (loopback) back ends.
#include <gtest/gtest.h>

#include "audio/clips.h"
#include "platform/audio/audio_device.h"
#include "platform/backend/headless/headless_audio.h"
#include "platform/backend/openal/openal_audio.h"
#include "platform/core/log.h"

namespace rf {
namespace {

using test::clip_of_seconds;

// Runs the same voice rules against both back ends through a typed fixture, then checks gains on
// the headless one alone. Time moves only when a test calls update, directly or through run, so
// cursors can be predicted from pitch and elapsed seconds. The id from play is the handle for
// every later call; voice(id) turns null once a voice has ended or been stopped, and an id of 0
// means nothing was started.
struct Headless {
    static std::unique_ptr<AudioBackend> make() { return std::make_unique<HeadlessAudio>(); }
};
// A loopback device renders into memory instead of to a sound card, so these tests need no audio
// hardware.
struct Openal {
    static std::unique_ptr<AudioBackend> make() { return OpenalAudio::open_loopback(); }
};

template <class B>
class AudioDeviceTest : public ::testing::Test {
  protected:
    AudioDevice device{B::make()};

    void run(double seconds, double step = 1.0 / 60) {
        // The last step is cut so that the steps add up to `seconds`, and the 1e-9 margin keeps a
        // rounding remainder from adding one more tiny step.
        for (double t = 0; t < seconds - 1e-9; t += step) device.update(std::min(step, seconds - t));
    }
};

using Backends = ::testing::Types<Headless, Openal>;
TYPED_TEST_SUITE(AudioDeviceTest, Backends);

TYPED_TEST(AudioDeviceTest, OnceVoiceEndsWhenItsClipDoes) {
    struct Case {
        float pitch;
        double before, after;  // still playing at `before`, gone at `after`
    };
    // A clip lasts its length divided by its pitch: 0.51 s takes 0.255 s at pitch 2 and 1.02 s at
    // pitch 0.5. Each window closes around that end.
    for (Case c : {Case{1, 0.50, 0.52}, Case{2, 0.25, 0.27}, Case{0.5, 1.00, 1.04}}) {
        SCOPED_TRACE(c.pitch);
        // The base class depends on the type parameter, so its members are found only through
        // `this->`.
        const VoiceId id = this->device.play(clip_of_seconds(0.51), {.pitch = c.pitch});
        this->run(c.before);
        ASSERT_NE(this->device.voice(id), nullptr);
        this->run(c.after - c.before, 0.01);
        EXPECT_EQ(this->device.voice(id), nullptr);
    }
}

TYPED_TEST(AudioDeviceTest, CursorFollowsPitchAndLoopWraps) {
    const VoiceId once = this->device.play(clip_of_seconds(1), {});
    const VoiceId fast = this->device.play(clip_of_seconds(1), {.pitch = 1.5f});
    const VoiceId loop = this->device.play(clip_of_seconds(0.4), {.loop = true});
    // After 0.6 s the plain voice stands at 0.6, the one at pitch 1.5 at 0.9, and the 0.4 s loop
    // has wrapped once to 0.2.
    this->run(0.6);
    EXPECT_NEAR(this->device.voice(once)->cursor, 0.6, 0.01);
    EXPECT_NEAR(this->device.voice(fast)->cursor, 0.9, 0.01);
    ASSERT_NE(this->device.voice(loop), nullptr);
    EXPECT_NEAR(this->device.voice(loop)->cursor, 0.2, 0.01);
    this->run(10);
    EXPECT_NE(this->device.voice(loop), nullptr);
}

TYPED_TEST(AudioDeviceTest, PausedVoiceHoldsItsPlace) {
    const VoiceId id = this->device.play(clip_of_seconds(1), {});
    this->run(0.3);
    this->device.set_paused(id, true);
    // Five seconds is far longer than the clip, so a pause that still let the cursor run would end
    // the voice.
    this->run(5);
    ASSERT_NE(this->device.voice(id), nullptr);
    EXPECT_NEAR(this->device.voice(id)->cursor, 0.3, 0.01);
    this->device.set_paused(id, false);
    this->run(0.2);
    EXPECT_NEAR(this->device.voice(id)->cursor, 0.5, 0.01);
}

TYPED_TEST(AudioDeviceTest, GlobalPauseHoldsEveryVoiceIncludingNewOnes) {
    const VoiceId before = this->device.play(clip_of_seconds(1), {});
    const VoiceId own = this->device.play(clip_of_seconds(1), {});
    this->run(0.2);
    this->device.set_paused(own, true);
    this->device.set_global_pause(true);
    // Started while everything is held, this 0.1 s voice must outlast the 3 s that follow without
    // moving.
    const VoiceId during = this->device.play(clip_of_seconds(0.1), {});
    this->run(3);
    ASSERT_NE(this->device.voice(during), nullptr);
    EXPECT_NEAR(this->device.voice(before)->cursor, 0.2, 0.01);
    EXPECT_NEAR(this->device.voice(during)->cursor, 0.0, 0.01);

    this->device.set_global_pause(false);
    // The first voice goes on from 0.2 to 0.5, while the 0.1 s voice now has time to end.
    this->run(0.3);
    EXPECT_NEAR(this->device.voice(before)->cursor, 0.5, 0.01);
    EXPECT_EQ(this->device.voice(during), nullptr);
    // Its own pause outlasts the global one.
    EXPECT_NEAR(this->device.voice(own)->cursor, 0.2, 0.01);
}

TYPED_TEST(AudioDeviceTest, StoppedVoiceIsGoneAndIdsAreNotReused) {
    const VoiceId a = this->device.play(clip_of_seconds(1), {});
    this->device.stop(a);
    EXPECT_EQ(this->device.voice(a), nullptr);
    const VoiceId b = this->device.play(clip_of_seconds(1), {});
    // If b were given a's id, the second stop(a) below would end b.
    EXPECT_NE(a, b);
    EXPECT_EQ(this->device.voices().size(), 1u);
    this->device.stop(a);  // already gone: no effect on b
    EXPECT_NE(this->device.voice(b), nullptr);
}

TYPED_TEST(AudioDeviceTest, ManyVoicesShareOneClip) {
    auto clip = clip_of_seconds(0.2);
    std::vector<VoiceId> ids;
    for (int i = 0; i < 20; ++i) ids.push_back(this->device.play(clip, {}));
    // Stopping one voice must leave the others on the same clip alone, hence 19 of 20 remain after
    // 0.1 s.
    this->device.stop(ids[3]);
    this->run(0.1);
    EXPECT_EQ(this->device.voices().size(), 19u);
    this->run(0.2);
    EXPECT_TRUE(this->device.voices().empty());
    // The clip can still be played once all its earlier voices have ended.
    EXPECT_NE(this->device.play(clip, {}), 0u);
}

TYPED_TEST(AudioDeviceTest, MissingOrBrokenClipPlaysNothing) {
    // The capture has to exist before the calls to play, so that it receives the message about the
    // sample rate.
    LogCapture log;
    ClipData no_rate;
    no_rate.sample_rate = 0;
    no_rate.samples.assign(10, 0.0f);
    EXPECT_EQ(this->device.play(nullptr, {}), 0u);
    EXPECT_EQ(this->device.play(std::make_shared<ClipData>(), {}), 0u);
    EXPECT_EQ(this->device.play(std::make_shared<ClipData>(no_rate), {}), 0u);
    EXPECT_TRUE(this->device.voices().empty());
    EXPECT_TRUE(log.contains("audio: a clip of 10 samples has sample rate 0; not played"));
}

// Gains are worked out by the device, so one back end shows them.
class AudibleGainTest : public ::testing::Test {
  protected:
    AudioDevice device{std::make_unique<HeadlessAudio>()};
};

TEST_F(AudibleGainTest, CombinesVolumeMuteDistanceAndMaster) {
    struct Case {
        const char* what;
        VoiceSettings settings;
        float expected;
    };
    // Volume is clamped to 0..1. A spatial voice is at full gain within 1 unit and falls as 1 /
    // distance beyond it, so 4 units give 0.25, and half volume makes that 0.125. Position has no
    // effect on a voice that is not spatial.
    const Case cases[] = {
        {"plain", {.volume = 0.5f}, 0.5f},
        {"volume above 1", {.volume = 3}, 1},
        {"negative volume", {.volume = -1}, 0},
        {"muted", {.muted = true}, 0},
        {"2D far away", {.position = {100, 0, 0}}, 1},
        {"spatial inside 1 unit", {.spatial = true, .position = {0, 0.5f, 0}}, 1},
        {"spatial at 4 units", {.spatial = true, .position = {0, 0, 4}}, 0.25f},
        {"spatial at 4 units, half volume", {.volume = 0.5f, .spatial = true, .position = {4, 0, 0}}, 0.125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(device.audible_gain(device.play(clip_of_seconds(1), c.settings)), c.expected, 1e-6);
    }
}

TEST_F(AudibleGainTest, PausesAndMasterVolume) {
    const VoiceId id = device.play(clip_of_seconds(1), {.volume = 0.8f});
    // The two volumes multiply: 0.8 × 0.5 = 0.4. Master values outside 0..1 are clamped, so 7
    // becomes 1 and -1 becomes 0.
    device.set_master_volume(0.5f);
    EXPECT_NEAR(device.audible_gain(id), 0.4f, 1e-6);
    device.set_master_volume(7);
    EXPECT_EQ(device.master_volume(), 1.0f);
    device.set_master_volume(-1);
    EXPECT_EQ(device.master_volume(), 0.0f);
    EXPECT_EQ(device.audible_gain(id), 0.0f);
    device.set_master_volume(1);
    device.set_global_pause(true);
    EXPECT_EQ(device.audible_gain(id), 0.0f);
    // The global pause is lifted first, so the next zero can come only from the voice's own pause.
    device.set_global_pause(false);
    device.set_paused(id, true);
    EXPECT_EQ(device.audible_gain(id), 0.0f);
    // An id that play did not return here has gain 0.
    EXPECT_EQ(device.audible_gain(12345), 0.0f);
}

TEST_F(AudibleGainTest, ListenerPositionSetsDistance) {
    const VoiceId id = device.play(clip_of_seconds(1), {.spatial = true, .position = {10, 0, 0}});
    // Distance is measured from the listener: 10 - 8 = 2 units, which gives 1 / 2.
    device.set_listener({8, 0, 0}, Quat(1, 0, 0, 0));
    EXPECT_NEAR(device.audible_gain(id), 0.5f, 1e-6);
}

TEST_F(AudibleGainTest, PitchBelowZeroHoldsTheVoice) {
    const VoiceId id = device.play(clip_of_seconds(1), {.pitch = -2});
    // Negative pitch is stored as 0, so a full second of updates neither moves the cursor nor ends
    // the one-second clip.
    EXPECT_EQ(device.voice(id)->settings.pitch, 0.0f);
    device.update(1);
    EXPECT_EQ(device.voice(id)->cursor, 0.0);
}

}  // namespace
}  // namespace rf
