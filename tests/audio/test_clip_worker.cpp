// Deferred clips: a scene load does not build them, a loop asked to play one starts it once the
// clip worker has it, a one-shot waits for it, and a failed build leaves silence and a message
// naming the clip.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "audio_fixture.h"
#include "platform/core/log.h"
#include "platform/scene/assets.h"

namespace rf {
namespace {

// A deferred clip whose build waits until the test lets it go.
struct Gate {
    std::promise<void> open;
    std::shared_future<void> opened = open.get_future().share();
    std::atomic<int> builds{0};
};
Gate& gate() {
    static Gate g;
    return g;
}
const bool k_registered = [] {
    Assets::instance().register_clip(
        "worker_gated",
        [] {
            ++gate().builds;
            gate().opened.wait();
            return *test::clip_of_seconds(1);
        },
        true);
    // Runs until nobody wants it any more, as a long tune's build would.
    Assets::instance().register_clip(
        "worker_endless",
        []() -> ClipData {
            while (!clip_builds_stopping()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            throw std::runtime_error("given up");
        },
        true);
    Assets::instance().register_clip(
        "worker_slow",
        [] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            return *test::clip_of_seconds(0.5);
        },
        true);
    Assets::instance().register_clip(
        "worker_broken", []() -> ClipData { throw std::runtime_error("no samples today"); }, true);
    return true;
}();

using ClipWorker = test::AudioFixture;

TEST_F(ClipWorker, APendingClipStartsWhenBuiltAndTheLoadDoesNotWaitForIt) {
    ASSERT_TRUE(Assets::instance().prepare("clip:worker_gated"));
    EXPECT_EQ(gate().builds, 0) << "a scene load only checks the name of a deferred clip";

    AudioSource* music = source(find_audio_clip("clip:worker_gated"), "music");
    ASSERT_TRUE(music->clip) << "a clip on its way counts as assigned";
    music->loop = true;
    music->play();
    run(0.1);
    EXPECT_TRUE(music->is_playing()) << "asked to play: it plays as soon as it can";
    EXPECT_TRUE(device.voices().empty()) << "nothing to mix before the clip exists";

    AudioSource* paused = source(find_audio_clip("clip:worker_gated"), "paused");
    paused->loop = true;
    paused->play();
    paused->pause();

    gate().open.set_value();
    ASSERT_TRUE(music->clip.data());
    run(1.0 / 60);
    EXPECT_EQ(gate().builds, 1) << "both sources share one build";
    const VoiceState* voice = main_voice(*music);
    ASSERT_TRUE(voice);
    EXPECT_TRUE(voice->settings.loop);
    EXPECT_FALSE(voice->paused);
    EXPECT_EQ(voice->clip->samples.size(), test::clip_of_seconds(1)->samples.size());
    int held = 0;
    for (const auto& [id, v] : device.voices()) held += v.paused;
    EXPECT_EQ(held, 1) << "the source paused while it waited starts paused";
    EXPECT_TRUE(find_audio_clip("clip:worker_gated") == music->clip);
}

TEST_F(ClipWorker, AOneShotWaitsForItsClip) {
    AudioSource* crash = source(find_audio_clip("clip:worker_slow"));
    crash->play();
    const VoiceState* voice = main_voice(*crash);
    ASSERT_TRUE(voice) << "playing at once, as it was asked";
    EXPECT_EQ(voice->clip->samples.size(), test::clip_of_seconds(0.5)->samples.size());
}

TEST_F(ClipWorker, AFailedBuildIsSilentAndNamesTheClip) {
    LogCapture log;
    AudioSource* music = source(find_audio_clip("clip:worker_broken"));
    music->play();
    EXPECT_EQ(music->clip.data(), nullptr);
    run(0.1);
    EXPECT_FALSE(music->is_playing());
    EXPECT_TRUE(device.voices().empty());
    bool named = false;
    for (const LogLine& line : log.lines())
        named = named ||
                (line.level == LogLevel::error && line.text.find("clip:worker_broken") != std::string::npos &&
                 line.text.find("no samples today") != std::string::npos);
    EXPECT_TRUE(named);
}

// The app quitting (its engine, the last audio service, going away) gives up the build in
// progress instead of waiting for it; a later engine asks for the clip afresh.
TEST(ClipWorkerQuit, TheLastAudioServiceGoingGivesUpTheBuild) {
    PendingClip pending;
    {
        Engine engine;
        engine.service<Audio>();
        AudioClip endless = find_audio_clip("clip:worker_endless");
        ASSERT_TRUE(endless.pending());
        pending = build_clip_later("worker_endless");
    }
    ASSERT_EQ(pending.wait_for(std::chrono::seconds(30)), std::future_status::ready)
        << "the build never gave up";
    EXPECT_EQ(pending.get(), nullptr);
    Engine again;
    again.service<Audio>();
    EXPECT_TRUE(find_audio_clip("clip:worker_endless").pending()) << "asked for again, built again";
}

}  // namespace
}  // namespace rf
