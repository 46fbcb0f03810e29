// The Audio service: clips played at a point, master volume, global pause, listener, app reset.
#include "audio/audio_fixture.h"

namespace rf {
namespace {

using AudioServiceTest = test::AudioFixture;

// Steps the whole engine frame by frame and compares what the scene shows with the voices held by
// the device. Sources and play_clip_at_point create voices; the service adds the master volume,
// the global pause and the listener position on top. A Ref turns false once its object is gone,
// which is how the tests see temporary objects disappear. Several checks take the first voice in
// the device's map, which works because only one voice is live there.
TEST_F(AudioServiceTest, ClipAtPointPlaysFromATemporaryObjectThatGoesWhenItEnds) {
    SceneObject* o = audio.play_clip_at_point(short_clip, {5, 1, -2}, 0.5f);
    ASSERT_NE(o, nullptr);
    Ref<SceneObject> ref(o);
    EXPECT_EQ(o->transform().position(), Vec3(5, 1, -2));
    ASSERT_EQ(device.voices().size(), 1u);
    const VoiceState& v = device.voices().begin()->second;
    EXPECT_EQ(v.clip, short_clip.data());
    EXPECT_TRUE(v.settings.spatial);
    EXPECT_FALSE(v.settings.loop);
    EXPECT_EQ(v.settings.volume, 0.5f);
    EXPECT_EQ(v.settings.position, Vec3(5, 1, -2));

    // The clip lasts 0.25 s: 12 frames leave it playing, and 6 more, 0.3 s in all, take it past
    // its end.
    run(0.2);
    EXPECT_TRUE(ref);
    run(0.1);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(device.voices().empty());
}

TEST_F(AudioServiceTest, ClipsAtPointInOneFrameOverlap) {
    Ref<SceneObject> a(audio.play_clip_at_point(short_clip, {}, 1));
    Ref<SceneObject> b(audio.play_clip_at_point(short_clip, {}, 1));
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(device.voices().size(), 2u);
    run(0.3);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

TEST_F(AudioServiceTest, ClipAtPointWithoutAClipMakesNothing) {
    EXPECT_EQ(audio.play_clip_at_point(AudioClip{}, {}, 1), nullptr);
    EXPECT_TRUE(engine.roots().empty());
}

TEST_F(AudioServiceTest, MasterVolumeOutlivesEveryObject) {
    source(one_second)->play();
    engine.create_object("camera")->add_component<AudioListener>();
    audio.set_master_volume(0.3f);
    std::vector<SceneObject*> roots;
    // Pointers are copied out first, so that the engine's own list is not being walked while its
    // objects are destroyed.
    for (auto& root : engine.roots()) roots.push_back(root.get());
    for (SceneObject* root : roots) engine.destroy(root);
    engine.step_frame(1.0 / 60);
    ASSERT_TRUE(engine.roots().empty());
    EXPECT_FLOAT_EQ(audio.master_volume(), 0.3f);

    AudioSource* next = source(one_second);
    next->play();
    // The gain of 0.3 comes from the master volume, which was set before the old objects went and
    // must also apply to a new source.
    EXPECT_FLOAT_EQ(device.audible_gain(device.voices().begin()->first), 0.3f);
}

TEST_F(AudioServiceTest, GlobalPauseHoldsEveryVoiceAndResumesThem) {
    AudioSource* music = source(one_second, "music");
    music->loop = true;
    music->play();
    AudioSource* paused_before = source(one_second, "paused before");
    paused_before->play();
    // Paused before any frame has run, so its time is still exactly 0 at the end of the test.
    paused_before->pause();
    Ref<SceneObject> point(audio.play_clip_at_point(short_clip, {}, 1));
    run(0.1);

    audio.set_paused(true);
    music->play_one_shot(short_clip);
    Ref<SceneObject> during(audio.play_clip_at_point(short_clip, {}, 1));
    run(2);
    EXPECT_TRUE(audio.paused());
    EXPECT_NEAR(music->time(), 0.1, 1e-6);
    EXPECT_TRUE(point);
    EXPECT_TRUE(during);
    // The five are the music, the source paused earlier, the first point clip, the one-shot and
    // the second point clip.
    EXPECT_EQ(device.voices().size(), 5u);
    for (const auto& [id, v] : device.voices()) EXPECT_EQ(device.audible_gain(id), 0.0f);

    audio.set_paused(false);
    // Music adds 0.5 s to the 0.1 s played before the pause, and the 2 s held count for nothing.
    // Both 0.25 s point clips have time to end.
    run(0.5);
    EXPECT_NEAR(music->time(), 0.6, 1e-6);
    EXPECT_FALSE(point);
    EXPECT_FALSE(during);
    EXPECT_TRUE(paused_before->is_paused()) << "its own pause is kept";
    EXPECT_EQ(paused_before->time(), 0.0);
}

TEST_F(AudioServiceTest, ListenerFollowsTheFirstLiveAudioListener) {
    SceneObject* camera = engine.create_object("camera");
    camera->transform().set_position({0, 10, 0});
    camera->add_component<AudioListener>();
    // The listener's position reaches the device during a frame, so each move is followed by a
    // step before it is checked.
    engine.step_frame(1.0 / 60);
    EXPECT_EQ(device.listener().position, Vec3(0, 10, 0));

    AudioSource* s = source(one_second);
    s->spatial = true;
    s->object().transform().set_position({0, 6, 0});
    s->play();
    // Source and listener are 10 - 6 = 4 units apart, so the gain is 1 / 4.
    EXPECT_FLOAT_EQ(device.audible_gain(device.voices().begin()->first), 0.25f);

    camera->transform().set_position({3, 10, 0});
    engine.step_frame(1.0 / 60);
    EXPECT_EQ(device.listener().position, Vec3(3, 10, 0));

    SceneObject* other = engine.create_object("other camera");
    other->transform().set_position({7, 0, 0});
    other->add_component<AudioListener>();
    // Making the first listener's object inactive hands the role to the other camera at the next
    // frame.
    camera->set_active(false);
    engine.step_frame(1.0 / 60);
    EXPECT_EQ(device.listener().position, Vec3(7, 0, 0));
}

TEST_F(AudioServiceTest, AppResetStartsAfresh) {
    source(one_second)->play();
    // Volume and pause are both moved off their starting values, so the checks after the reset can
    // tell that it restored them.
    audio.set_master_volume(0);
    audio.set_paused(true);
    engine.reset_app();
    EXPECT_EQ(audio.master_volume(), 1.0f);
    EXPECT_FALSE(audio.paused());
    EXPECT_TRUE(device.voices().empty());
    AudioSource* s = source(short_clip);
    s->play();
    // The source can only finish if time runs again, so this also shows that the pause did not
    // outlive the reset.
    run(0.3);
    EXPECT_FALSE(s->is_playing());
}

TEST(AudioServiceBackend, HeadlessEngineKeepsStateOnly) {
    Engine engine;
    EXPECT_EQ(engine.service<Audio>().device().backend_name(), "headless");
}

TEST(AudioServiceBackend, WindowedEngineMixesWithOpenal) {
    // Only the headless option differs from the test above, and it alone changes the back end
    // chosen.
    Engine engine({.headless = false});
    EXPECT_EQ(engine.service<Audio>().device().backend_name(), "openal");
}

}  // namespace
}  // namespace rf
