// The aircraft's flight sounds in the real gameplay scene: the engine's load layer and the wind
// rise with the speed, follow the engine loop's pause, mute and effects switch, and the boost
// whooshes once when it goes on.
#include <gtest/gtest.h>

#include "audio/clips.h"
#include "audio/flight_sound.h"
#include "mission/mission_fixture.h"
#include "platform/backend/openal/openal_audio.h"

namespace rf {
namespace {

struct FlightSoundTest : test::MissionTest {
    AudioSource& source(const char* path) { return *object(path).get_component<AudioSource>(); }
    AudioSource& engine_loop() { return source("Player"); }
    AudioSource& load() { return source("Player/EngineLoad"); }
    AudioSource& wind() { return source("Player/Wind"); }
    AudioDevice& device() { return engine().service<Audio>().device(); }

    // Flies mission 2 with its layers' clips built (the clip worker makes them while it starts).
    void fly_built() {
        fly(2);
        for (AudioSource* s : {&load(), &wind()}) ASSERT_TRUE(s->clip.data()) << s->object().name();
        run(0.5);  // past the engine loop's start
    }
    const VoiceState* voice_of(const AudioSource& s) {
        for (const auto& [id, v] : device().voices())
            if (v.clip == s.clip.data()) return &v;
        return nullptr;
    }
    int voices_playing(const AudioClip& clip) {
        int n = 0;
        for (const auto& [id, v] : device().voices()) n += v.clip == clip.data();
        return n;
    }
};

// What the three loops sound like together, mixed by OpenAL with the settings they have now.
std::vector<float> mix_of(const std::vector<const VoiceState*>& voices) {
    auto backend = OpenalAudio::open_loopback(44100);
    EXPECT_NE(backend, nullptr);
    OpenalAudio* openal = backend.get();
    AudioDevice mixer(std::move(backend));
    for (const VoiceState* v : voices) mixer.play(v->clip, v->settings);
    mixer.update(1.5);
    return test::channel(openal->last_mix(), 0);
}

TEST_F(FlightSoundTest, EngineBrightensAndWindGrowsWithTheSpeed) {
    fly_built();
    struct Heard {
        float speed;
        std::vector<float> engine, wind;
    };
    std::vector<Heard> heard;
    for (float throttle_at : {0.15f, 1.0f}) {
        throttle().set_value(throttle_at);
        run(10);
        const VoiceState *e = voice_of(engine_loop()), *l = voice_of(load()), *w = voice_of(wind());
        ASSERT_TRUE(e && l && w) << "every loop sounds in flight";
        EXPECT_FALSE(e->settings.muted || l->settings.muted || w->settings.muted);
        EXPECT_FLOAT_EQ(l->settings.pitch, e->settings.pitch) << "the load layer runs with the engine";
        heard.push_back(
            {object("Player").get_component<FlightSound>()->speed(), mix_of({e, l}), mix_of({w})});
    }
    const Heard &slow = heard[0], &fast = heard[1];
    ASSERT_GT(fast.speed, 3 * slow.speed);
    const auto slow_engine = test::power_spectrum(slow.engine),
               fast_engine = test::power_spectrum(fast.engine);
    // The firing's harmonics climb with the pitch, and the upper ones gain on the lower.
    EXPECT_GT(test::strongest(fast_engine, 44100, 30, 400), test::strongest(slow_engine, 44100, 30, 400));
    auto upper_share = [](const std::vector<double>& p) {
        return test::band(p, 44100, 600, 4000) / test::band(p, 44100, 20, 4000);
    };
    EXPECT_GT(upper_share(fast_engine), 1.5 * upper_share(slow_engine));
    EXPECT_GT(test::rms(fast.wind), 3 * test::rms(slow.wind));
}

TEST_F(FlightSoundTest, LayersFallSilentWithThePausedEngine) {
    fly_built();
    throttle().set_value(1);
    run(5);
    press_back();  // the pause: the flight controller mutes the engine loop
    run(0.2);
    for (AudioSource* s : {&load(), &wind()}) {
        const VoiceState* v = voice_of(*s);
        ASSERT_TRUE(v);
        EXPECT_TRUE(v->settings.muted) << s->object().name();
    }
    press_back();
    run(0.2);
    EXPECT_FALSE(voice_of(wind())->settings.muted);
}

TEST_F(FlightSoundTest, EffectsSwitchedOffKeepTheLayersPausedWithTheEngine) {
    prefs().set_int("SFX", 0);
    fly_built();
    throttle().set_value(1);
    run(3);
    EXPECT_FALSE(engine_loop().is_playing());
    EXPECT_FALSE(load().is_playing());
    EXPECT_FALSE(wind().is_playing());
}

TEST_F(FlightSoundTest, BoostWhooshesOnceWhenItGoesOn) {
    fly_built();
    const AudioClip whoosh = source("Player/BoostSound").clip;
    ASSERT_TRUE(whoosh);
    EXPECT_EQ(voices_playing(whoosh), 0);
    heli().boostButton();
    run(0.1);
    EXPECT_EQ(voices_playing(whoosh), 1);
    heli().boostButton();  // off again: no sound for that
    run(0.1);
    EXPECT_EQ(voices_playing(whoosh), 1);
    run(1);
    EXPECT_EQ(voices_playing(whoosh), 0) << "a one-shot";
}

}  // namespace
}  // namespace rf
