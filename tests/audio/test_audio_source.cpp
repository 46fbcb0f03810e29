// AudioSource: what plays follows play, pause, stop, the fields and the component's enabled state.
#include "audio/audio_fixture.h"
#include "platform/core/codec.h"
#include "platform/core/log.h"

namespace rf {
namespace {

using AudioSourceTest = test::AudioFixture;

// The playhead is followed through the whole cycle: 0.3 s played, 0.5 s paused that must not
// count, 0.2 s more after unpause, so 0.5 s and not 1.0 s. A paused source reports is_playing()
// false, so callers need is_paused() to tell it from a stopped one.
TEST_F(AudioSourceTest, PlayPauseUnpauseStop) {
    AudioSource* s = source(one_second);
    EXPECT_FALSE(s->is_playing());
    s->play();
    EXPECT_TRUE(s->is_playing());
    run(0.3);
    EXPECT_NEAR(s->time(), 0.3, 1e-6);

    s->pause();
    EXPECT_FALSE(s->is_playing());
    EXPECT_TRUE(s->is_paused());
    run(0.5);
    EXPECT_NEAR(s->time(), 0.3, 1e-6);

    s->unpause();
    run(0.2);
    EXPECT_NEAR(s->time(), 0.5, 1e-6);

    s->stop();
    EXPECT_FALSE(s->is_playing());
    EXPECT_EQ(s->time(), 0.0);
    // Stopping has to remove the voice from the device, not just hold it as a pause does.
    EXPECT_TRUE(device.voices().empty());
}

// play() means two things depending on the state. On a paused source it carries on at 0.4 s; on a
// playing one it goes back to 0. The restart must replace the old voice, so the count stays at one
// instead of leaving the first run sounding underneath.
TEST_F(AudioSourceTest, PlayResumesWhenPausedAndRestartsWhenPlaying) {
    AudioSource* s = source(one_second);
    s->play();
    run(0.4);
    s->pause();
    s->play();
    EXPECT_TRUE(s->is_playing());
    EXPECT_NEAR(s->time(), 0.4, 1e-6);
    s->play();
    EXPECT_EQ(s->time(), 0.0);
    EXPECT_EQ(device.voices().size(), 1u);
}

TEST_F(AudioSourceTest, OnceClipEndsLoopKeepsGoing) {
    AudioSource* once = source(short_clip, "once");
    AudioSource* looped = source(short_clip, "looped");
    looped->loop = true;
    once->play();
    looped->play();
    // These two checks rely on short_clip lasting longer than 0.2 s and ending by 0.3 s. A change
    // to its length in the fixture has to keep it within that span.
    run(0.2);
    EXPECT_TRUE(once->is_playing());
    run(0.1);
    EXPECT_FALSE(once->is_playing());
    run(3);
    EXPECT_TRUE(looped->is_playing());
}

// Fields are plain members, so writing one does not touch the device; the frame step carries the
// new value to the voice that is already playing.
TEST_F(AudioSourceTest, ChangedFieldsReachTheVoiceByTheEndOfTheFrame) {
    struct Case {
        const char* what;
        void (*change)(AudioSource&);
        bool (*check)(const VoiceSettings&);
    };
    const Case cases[] = {
        {"pitch", [](AudioSource& s) { s.pitch = 1.7f; },
         [](const VoiceSettings& v) { return v.pitch == 1.7f; }},
        {"volume", [](AudioSource& s) { s.volume = 0.25f; },
         [](const VoiceSettings& v) { return v.volume == 0.25f; }},
        {"mute", [](AudioSource& s) { s.mute = true; }, [](const VoiceSettings& v) { return v.muted; }},
        {"loop", [](AudioSource& s) { s.loop = true; }, [](const VoiceSettings& v) { return v.loop; }},
        {"spatial", [](AudioSource& s) { s.spatial = true; },
         [](const VoiceSettings& v) { return v.spatial; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioSource* s = source(one_second);
        s->play();
        // The change comes after play(), so the value cannot have reached the voice at its start.
        c.change(*s);
        // False here shows two things: the write is not passed on at once, and the default differs
        // from the tested value, without which the check after the frame would prove nothing.
        EXPECT_FALSE(c.check(main_voice(*s)->settings));
        engine.step_frame(1.0 / 60);
        EXPECT_TRUE(c.check(main_voice(*s)->settings));
        // Removed at once, so that the next case starts without this source and its voice.
        engine.destroy_immediate(&s->object());
    }
}

// Muting is not pausing: the playhead still covers 0.5 s while the gain is 0. Unmuting is a field
// change too, so a short run has to pass before the gain is back at 1.
TEST_F(AudioSourceTest, MutedSourcePlaysOnUnheard) {
    AudioSource* s = source(one_second);
    s->play();
    s->mute = true;
    run(0.5);
    EXPECT_TRUE(s->is_playing());
    EXPECT_NEAR(s->time(), 0.5, 1e-6);
    EXPECT_EQ(device.audible_gain(device.voices().begin()->first), 0.0f);
    s->mute = false;
    run(0.1);
    EXPECT_EQ(device.audible_gain(device.voices().begin()->first), 1.0f);
}

TEST_F(AudioSourceTest, SpatialSourceFollowsItsObject) {
    AudioSource* s = source(one_second);
    s->spatial = true;
    s->object().transform().set_position({1, 2, 3});
    s->play();
    // No frame has run yet, so play() itself must give the voice its object's position. Otherwise
    // the sound would begin in the wrong place and jump on the next frame.
    EXPECT_EQ(main_voice(*s)->settings.position, Vec3(1, 2, 3));
    s->object().transform().set_position({-4, 0, 8});
    engine.step_frame(1.0 / 60);
    EXPECT_EQ(main_voice(*s)->settings.position, Vec3(-4, 0, 8));
}

TEST_F(AudioSourceTest, PlaysOnRealTimeWhileTheGameIsFrozen) {
    AudioSource* s = source(one_second);
    s->play();
    // A time scale of 0 stops game time, yet the source still advances by the full 0.5 s.
    engine.clock().set_time_scale(0);
    run(0.5);
    EXPECT_NEAR(s->time(), 0.5, 1e-6);
}

TEST_F(AudioSourceTest, OneShotsOverlapWhatPlays) {
    AudioSource* s = source(one_second);
    // The source's volume multiplies that of the one-shot: 0.5 * 0.5 gives 0.25, and the call
    // without a volume gives 0.5 * 1 = 0.5.
    s->volume = 0.5f;
    s->play();
    run(0.1);
    s->play_one_shot(short_clip, 0.5f);
    s->play_one_shot(short_clip);
    EXPECT_EQ(device.voices().size(), 3u);
    std::vector<float> one_shot_volumes;
    for (const auto& [id, v] : device.voices())
        if (v.clip == short_clip.data()) one_shot_volumes.push_back(v.settings.volume);
    // The volumes are compared in the order voices() yields them, so the one-shot started first
    // has to come first.
    EXPECT_EQ(one_shot_volumes, (std::vector<float>{0.25f, 0.5f}));
    EXPECT_NEAR(s->time(), 0.1, 1e-6) << "a one-shot does not restart the clip";

    // Long enough for both one-shots to end, while the main clip goes on from 0.1 to 0.4 s.
    run(0.3);
    EXPECT_EQ(device.voices().size(), 1u);
    EXPECT_NEAR(s->time(), 0.4, 1e-6);
}

// is_playing() covers one-shots as well as the main clip, while time() follows the main clip
// alone. After 0.4 s the short clip is over and time() is back at 0, but the one-second one-shot
// still sounds. stop() ends that one too.
TEST_F(AudioSourceTest, OneShotKeepsTheSourcePlayingAfterItsClipEnds) {
    AudioSource* s = source(short_clip);
    s->play();
    run(0.2);
    s->play_one_shot(one_second);
    run(0.2);
    EXPECT_EQ(s->time(), 0.0);
    EXPECT_TRUE(s->is_playing());
    s->stop();
    EXPECT_TRUE(device.voices().empty());
}

// Disabling drops the position, unlike a pause: the 0.3 s played are lost and enabling begins at
// 0. With play_on_create off, enabling leaves the source quiet even though it was playing before.
TEST_F(AudioSourceTest, DisablingStopsEnablingPlaysOnlyWithPlayOnCreate) {
    AudioSource* s = source(one_second);
    s->play();
    run(0.3);
    s->set_enabled(false);
    EXPECT_FALSE(s->is_playing());
    EXPECT_TRUE(device.voices().empty());
    s->set_enabled(true);
    EXPECT_TRUE(s->is_playing());
    EXPECT_EQ(s->time(), 0.0) << "starts again from the beginning";

    s->play_on_create = false;
    s->set_enabled(false);
    s->set_enabled(true);
    EXPECT_FALSE(s->is_playing());
}

// The source sits on a child, so the parent's active state has to reach it. The test neither calls
// play() nor runs a frame: starting and stopping both happen inside set_active().
TEST_F(AudioSourceTest, HidingTheObjectStopsShowingItPlays) {
    SceneObject* parent = engine.create_object("panel");
    auto* s = engine.create_object("bonus sound", parent)->add_component<AudioSource>();
    s->clip = one_second;
    parent->set_active(false);
    EXPECT_TRUE(device.voices().empty());
    parent->set_active(true);
    EXPECT_TRUE(s->is_playing());
    parent->set_active(false);
    EXPECT_FALSE(s->is_playing());
}

// Both calls are refused without a voice being made, and they log different messages, so the log
// tells which one was tried.
TEST_F(AudioSourceTest, DisabledSourceDoesNotPlayAndSaysSo) {
    LogCapture log;
    AudioSource* s = source(one_second);
    s->set_enabled(false);
    s->play();
    s->play_one_shot(short_clip);
    EXPECT_TRUE(device.voices().empty());
    EXPECT_TRUE(log.contains("audio: speaker: cannot play on a disabled audio source"));
    EXPECT_TRUE(log.contains("audio: speaker: cannot play a one-shot on a disabled audio source"));
}

// Two forms of an empty clip are covered: one without a name, and one that has a name but no data.
TEST_F(AudioSourceTest, NothingToPlayIsSilent) {
    AudioSource* s = source(AudioClip{});
    s->play();
    s->play_one_shot(AudioClip{"clip:none", nullptr});
    EXPECT_FALSE(s->is_playing());
    EXPECT_TRUE(device.voices().empty());
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsVoices) {
    AudioSource* s = source(one_second);
    s->play();
    s->play_one_shot(short_clip);
    engine.destroy(&s->object());
    // destroy() is given a frame to take effect, where destroy_immediate() needs none.
    engine.step_frame(1.0 / 60);
    EXPECT_TRUE(device.voices().empty());
    run(0.1);  // the service forgets it without touching it
}

TEST_F(AudioSourceTest, FieldsAndMethodsByName) {
    // Registered first, because the field is set from a name and the name has to resolve to this
    // clip.
    register_audio_clip(one_second);
    const TypeInfo* type = TypeRegistry::instance().find("AudioSource");
    ASSERT_NE(type, nullptr);
    for (const char* name : {"clip", "play_on_create", "loop", "mute", "volume", "pitch", "spatial"})
        EXPECT_NE(type->field(name), nullptr) << name;

    AudioSource* s = source(AudioClip{});
    const NoReferences ctx;
    const FieldInfo* clip = type->field("clip");
    ASSERT_TRUE(clip->set(*s, "clip:one-second", ctx));
    EXPECT_EQ(s->clip, one_second);
    EXPECT_EQ(clip->get(*s, ctx), "clip:one-second");
    // An unknown name and a value of the wrong type fail with different messages. Null is neither:
    // it is accepted and clears the clip.
    auto r = clip->set(*s, "clip:nope", ctx);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "no audio clip named \"clip:nope\"");
    r = clip->set(*s, 3, ctx);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "expected a clip name like \"clip:click\"");
    ASSERT_TRUE(clip->set(*s, nullptr, ctx));
    EXPECT_FALSE(s->clip);

    s->clip = one_second;
    ASSERT_TRUE(invoke_method(*s, "play", Json::array()));
    Result<Json> playing = invoke_method(*s, "is_playing", Json::array());
    ASSERT_TRUE(playing);
    EXPECT_EQ(*playing, true);
    // The clip name in the arguments is turned into a clip as for the field. The second voice
    // shows that the one-shot joined the main clip started by name above.
    ASSERT_TRUE(invoke_method(*s, "play_one_shot", Json::array({"clip:one-second", 0.5})));
    EXPECT_EQ(device.voices().size(), 2u);
}

// The template is inactive, so its copy has to be activated before it sounds. No frame runs
// afterwards, so the copied pitch must be in the voice from its start.
TEST_F(AudioSourceTest, CopyOfATemplatePlaysItsClip) {
    register_audio_clip(short_clip);
    SceneObject* original = engine.create_object("explosion");
    original->set_active(false);
    auto* s = original->add_component<AudioSource>();
    s->clip = short_clip;
    s->pitch = 0.8f;
    SceneObject* copy = engine.spawn(*original, {1, 0, 0}, Quat(1, 0, 0, 0));
    copy->set_active(true);
    auto* copied = copy->get_component<AudioSource>();
    EXPECT_TRUE(copied->is_playing());
    EXPECT_EQ(copied->clip, short_clip);
    EXPECT_EQ(main_voice(*copied)->settings.pitch, 0.8f);
}

}  // namespace
}  // namespace rf
