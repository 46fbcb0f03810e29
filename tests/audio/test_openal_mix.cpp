// What OpenAL Soft really mixes, rendered through its loopback device.
#include <gtest/gtest.h>

#include "audio/clips.h"
#include "platform/audio/audio_device.h"
#include "platform/backend/openal/openal_audio.h"
#include "platform/core/log.h"

namespace rf {
namespace {

// Device, test tone and analysis share this rate, so measured frequencies can be compared directly
// with 441 Hz times the pitch.
constexpr int k_rate = 44100;

class OpenalMixTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto backend = OpenalAudio::open_loopback(k_rate);
        ASSERT_NE(backend, nullptr);
        // Taken before the move, which leaves backend empty. The device owns the object from then
        // on, so this pointer is good only as long as the device lives.
        openal = backend.get();
        device = std::make_unique<AudioDevice>(std::move(backend));
    }

    // Mixes `seconds` and returns one channel of it.
    std::vector<float> mix(double seconds, int which = 0) {
        // last_mix() belongs to the latest update, so a test that calls mix() and ignores the
        // result skips that stretch of sound.
        device->update(seconds);
        return test::channel(openal->last_mix(), which);
    }

    // 441 Hz: exactly 100 samples a period, so the loop joins without a click.
    std::shared_ptr<const ClipData> tone = test::sine_clip(441, 4400, k_rate);
    OpenalAudio* openal = nullptr;
    std::unique_ptr<AudioDevice> device;
};

// The expected tones are 441, 661.5 and 220.5 Hz. The clip lasts about 0.1 s, so it has to loop to
// fill the second that is measured.
TEST_F(OpenalMixTest, PitchScalesTheRenderedFrequency) {
    for (float pitch : {1.0f, 1.5f, 0.5f}) {
        SCOPED_TRACE(pitch);
        const VoiceId id = device->play(tone, {.pitch = pitch, .loop = true});
        EXPECT_NEAR(test::frequency(mix(1.0), k_rate), 441.0 * pitch, 1.0);
        // Without this the tone would go on sounding in the next case's mix.
        device->stop(id);
    }
}

TEST_F(OpenalMixTest, PitchChangeTakesEffectWhilePlaying) {
    const VoiceId id = device->play(tone, {.loop = true});
    mix(0.2);
    // change() takes a whole VoiceSettings, and fields not named here fall back to their defaults.
    // Leaving out loop would let the voice end with its clip.
    device->change(id, {.pitch = 1.5f, .loop = true});
    mix(0.05);  // past the mixer's pitch smoothing
    EXPECT_NEAR(test::frequency(mix(1.0), k_rate), 661.5, 1.0);
}

TEST_F(OpenalMixTest, VolumeScalesTheMix) {
    const VoiceId id = device->play(tone, {.loop = true});
    const double full = test::rms(mix(0.5));
    // Guards the division below: a silent first mix would make the ratio meaningless.
    ASSERT_GT(full, 0.1);
    device->change(id, {.volume = 0.5f, .loop = true});
    mix(0.05);
    EXPECT_NEAR(test::rms(mix(0.5)) / full, 0.5, 0.01);
}

// Each way of silencing is applied to a sounding voice and then undone. The voice must still exist
// while quiet and be heard again afterwards.
TEST_F(OpenalMixTest, SilenceFromMasterVolumeMutePauseAndGlobalPause) {
    struct Case {
        const char* what;
        std::function<void(AudioDevice&, VoiceId)> quiet, loud;
    };
    const Case cases[] = {
        {"master volume 0", [](AudioDevice& d, VoiceId) { d.set_master_volume(0); },
         [](AudioDevice& d, VoiceId) { d.set_master_volume(1); }},
        {"muted", [](AudioDevice& d, VoiceId id) { d.change(id, {.loop = true, .muted = true}); },
         [](AudioDevice& d, VoiceId id) { d.change(id, {.loop = true}); }},
        {"paused", [](AudioDevice& d, VoiceId id) { d.set_paused(id, true); },
         [](AudioDevice& d, VoiceId id) { d.set_paused(id, false); }},
        {"global pause", [](AudioDevice& d, VoiceId) { d.set_global_pause(true); },
         [](AudioDevice& d, VoiceId) { d.set_global_pause(false); }},
        {"pitch 0", [](AudioDevice& d, VoiceId id) { d.change(id, {.pitch = 0, .loop = true}); },
         [](AudioDevice& d, VoiceId id) { d.change(id, {.loop = true}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const VoiceId id = device->play(tone, {.loop = true});
        EXPECT_GT(test::peak(mix(0.2)), 0.3f);
        c.quiet(*device, id);
        // Skips the stretch in which the change takes hold, so that the peak below measures the
        // settled level.
        mix(0.05);
        EXPECT_LT(test::peak(mix(0.5)), 1e-4f);
        ASSERT_NE(device->voice(id), nullptr);  // silent, not ended
        // Also clears the way for the next case: master volume and global pause belong to the
        // device and would outlast this voice.
        c.loud(*device, id);
        mix(0.05);
        EXPECT_GT(test::peak(mix(0.2)), 0.3f);
        device->stop(id);
    }
}

TEST_F(OpenalMixTest, OnceVoiceFallsSilentWhenItsClipEnds) {
    device->play(tone, {});  // 0.0998 s
    const auto first = mix(0.05);
    EXPECT_GT(test::peak(first), 0.3f);
    // 0.05 + 0.06 = 0.11 s, just past the clip's 0.0998 s, so the voice has ended and left the
    // list.
    mix(0.06);
    EXPECT_TRUE(device->voices().empty());
    EXPECT_LT(test::peak(mix(0.2)), 1e-6f);
}

TEST_F(OpenalMixTest, TwoVoicesOfOneClipOverlap) {
    device->play(tone, {.loop = true});
    const double one = test::rms(mix(0.3));
    // The first voice is about 0.3 s in, which is 13230 samples or 132.3 periods. An offset of 0.3
    // period makes the sum about 2 * cos(0.3 * pi) = 1.18 times one voice, hence the modest factor
    // below.
    device->play(tone, {.loop = true});
    mix(0.05);
    // Started at another point of the period, so not twice the amplitude, but clearly more than one.
    EXPECT_GT(test::rms(mix(0.3)), one * 1.05);
    EXPECT_EQ(device->voices().size(), 2u);
}

// Level falls as one over the distance: moving from 1 to 4 units away leaves a quarter.
TEST_F(OpenalMixTest, SpatialVoiceFadesWithDistance) {
    const VoiceId id = device->play(tone, {.loop = true, .spatial = true, .position = {0, 0, 1}});
    mix(0.05);
    const double near = test::rms(mix(0.5));
    device->change(id, {.loop = true, .spatial = true, .position = {0, 0, 4}});
    mix(0.05);
    EXPECT_NEAR(test::rms(mix(0.5)) / near, 0.25, 0.01);
}

TEST_F(OpenalMixTest, SpatialVoicePansToTheListenersSide) {
    struct Case {
        const char* what;
        Vec3 listener_euler;
        Vec3 source;
        bool louder_on_left;
    };
    const Case cases[] = {
        {"right of a listener facing +z", {0, 0, 0}, {3, 0, 0}, false},
        {"left of a listener facing +z", {0, 0, 0}, {-3, 0, 0}, true},
        // Facing +x, the +z axis is on the left.
        {"+z of a listener facing +x", {0, 90, 0}, {0, 0, 3}, true},
        {"-z of a listener facing +x", {0, 90, 0}, {0, 0, -3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device->set_listener({0, 0, 0}, euler_to_quat(c.listener_euler));
        const VoiceId id = device->play(tone, {.loop = true, .spatial = true, .position = c.source});
        // update() is called directly because both channels must come from the same mix; calling
        // mix() once per channel would compare two different stretches.
        device->update(0.05);
        device->update(0.3);
        const double left = test::rms(test::channel(openal->last_mix(), 0));
        const double right = test::rms(test::channel(openal->last_mix(), 1));
        // The pair of checks demands a clear winner. With equal channels both comparisons are
        // false, and one of the two expectations fails whichever side is meant to be louder.
        EXPECT_EQ(left > right * 1.5, c.louder_on_left) << left << " " << right;
        EXPECT_EQ(right > left * 1.5, !c.louder_on_left) << left << " " << right;
        device->stop(id);
    }
}

TEST_F(OpenalMixTest, ClipStaysUploadedWhileSomethingElseHoldsIt) {
    // A clip of its own, since the fixture holds tone throughout and its upload could not be seen
    // to go.
    auto clip = test::sine_clip(441, 441, k_rate);
    device->stop(device->play(clip, {}));
    // Playing the clip a second time must not add an upload: the count below is 1 although both
    // voices are gone.
    device->play(clip, {});
    device->update(0.1);
    EXPECT_TRUE(device->voices().empty());
    EXPECT_EQ(openal->clips_held(), 1u);
    clip.reset();
    // The upload is checked after an update that follows the release of the last outside
    // reference.
    device->update(0.01);
    EXPECT_EQ(openal->clips_held(), 0u);
}

// A device that cannot be opened still yields a usable backend, and time still passes in it: the
// voice is there at 0.05 s and gone at 0.11 s, past the clip's 0.0998 s. Code waiting for a sound
// to end therefore does not hang.
TEST_F(OpenalMixTest, MissingOutputDeviceRunsSilentAndSaysSo) {
    LogCapture log;
    auto backend = OpenalAudio::open_output("no such sound device");
    ASSERT_NE(backend, nullptr);
    EXPECT_TRUE(backend->silent());
    EXPECT_EQ(log.count("could not be opened; running silent"), 1u);
    EXPECT_TRUE(log.contains("sound device 'no such sound device'"));
    AudioDevice silent(std::move(backend));
    const VoiceId id = silent.play(tone, {});
    silent.update(0.05);
    EXPECT_NE(silent.voice(id), nullptr);
    silent.update(0.06);
    EXPECT_EQ(silent.voice(id), nullptr);
}

}  // namespace
}  // namespace rf
