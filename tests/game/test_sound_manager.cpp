// The sound manager and the audio switches, driven through fixture scenes.
#include <filesystem>

#include "audio/my_audio_settings.h"
#include "audio/play_sound.h"
#include "game_fixture.h"
#include "platform/temp_folder.h"

namespace rf {
namespace {

struct SoundManager : test::GameTest {
    // Voices are matched by the clip data they share, not by name. The pointers lead into the
    // device's own container, so collect them again after running frames.
    std::vector<const VoiceState*> voices_of(const char* clip) {
        std::vector<const VoiceState*> out;
        auto data = find_audio_clip(clip).data();
        for (const auto& [id, voice] : audio().device().voices())
            if (voice.clip == data) out.push_back(&voice);
        return out;
    }
    AudioSource& source(const char* path) { return component<AudioSource>(path); }
    PlaySound& manager() { return PlaySound::Instance(); }
};

TEST_F(SoundManager, EffectsStoredOffSilenceEventSoundsAndPauseEngineLoopsAfterTheStart) {
    // The switch must be stored before the load, since the stored value is read while the scene
    // loads: the check below passes before any frame has run.
    prefs().set_int("SFX", 0);
    load("sound_with_settings.json");
    EXPECT_EQ(MyAudioSettings::soundEffects, 0);
    // The manager applies the switches 0.3 s after its start. This run ends at 0.25 s and the next
    // at 0.4 s, one on each side of that moment.
    run(0.25);
    EXPECT_FALSE(source("Engine").is_playing());
    EXPECT_FALSE(source("Engine").is_paused()) << "nothing is applied before 0.3 s";
    run(0.15);
    EXPECT_TRUE(source("Engine").is_paused());
    manager().PlayCollectSound();
    EXPECT_TRUE(voices_of("clip:collect").empty());
    // Silence alone could also come from a muted voice, so the test makes sure that no temporary
    // source was created either.
    EXPECT_EQ(engine().find("one shot audio"), nullptr);
}

TEST_F(SoundManager, EffectsAbsentFromTheStorePlayBothKinds) {
    load("sound_with_settings.json");
    // With no stored key the effects switch keeps its default of 1, so once the start has passed
    // the loop runs and event sounds are heard.
    run(0.4);
    EXPECT_TRUE(source("Engine").is_playing());
    manager().PlayCollectSound();
    EXPECT_EQ(voices_of("clip:collect").size(), 1u);
}

TEST_F(SoundManager, ASoundManagerAloneReadsOnlyTheMusicSwitch) {
    prefs().set_int("SFX", 0);
    prefs().set_int("BackgroundSound", 0);
    load("sound_manager.json");
    EXPECT_EQ(MyAudioSettings::background, 0);
    // The stored 0 is not picked up, because this scene has no settings component to read the
    // effects key at load.
    EXPECT_EQ(MyAudioSettings::soundEffects, 1);
    run(0.4);
    EXPECT_TRUE(source("Music").is_paused());
    EXPECT_TRUE(source("Engine").is_playing());
    manager().PlayCollectSound();
    EXPECT_EQ(voices_of("clip:collect").size(), 1u);

    // An explicit refresh reads both keys, so the stored 0 now takes effect and the next event
    // sound is refused.
    manager().UpdateValuesFromPrefs();
    EXPECT_EQ(MyAudioSettings::soundEffects, 0);
    manager().PlayButtonSound();
    EXPECT_TRUE(voices_of("clip:click").empty());
}

TEST_F(SoundManager, RefreshLeavesASwitchAloneWhenItsKeyIsAbsent) {
    load("sound_manager.json");
    // 5 and 6 are neither defaults nor stored values, so a switch that still holds its number was
    // certainly not written.
    MyAudioSettings::soundEffects = 5;
    MyAudioSettings::background = 6;
    prefs().set_int("BackgroundSound", 1);
    manager().UpdateValuesFromPrefs();
    EXPECT_EQ(MyAudioSettings::background, 1);
    EXPECT_EQ(MyAudioSettings::soundEffects, 5);
}

TEST_F(SoundManager, TogglesStoreTheFlippedSwitchAndReturnWhatWasStored) {
    struct Case {
        int32_t* sw;
        int32_t (*toggle)();
        const char* key;
    };
    const Case toggles[] = {
        {&MyAudioSettings::soundEffects, &MyAudioSettings::ToggleSaveSoundEffectsSettings, "SFX"},
        {&MyAudioSettings::background, &MyAudioSettings::ToggleSaveBackgroundSoundSettings,
         "BackgroundSound"},
    };
    // The stored value is 1 minus the switch: 1 gives 0 and 0 gives 1, but 2 gives -1 and -1 gives
    // 2. It is arithmetic, not a logical not.
    const std::pair<int32_t, int32_t> values[] = {{1, 0}, {0, 1}, {2, -1}, {-1, 2}};
    for (const Case& c : toggles) {
        for (auto [before, stored] : values) {
            *c.sw = before;
            EXPECT_EQ(c.toggle(), stored) << c.key << " from " << before;
            EXPECT_EQ(prefs().get_int(c.key), stored) << c.key;
            // A toggle only writes the store. The live switch changes when UpdateValuesFromPrefs
            // reads the key back, so callers need both steps.
            EXPECT_EQ(*c.sw, before) << c.key << ": the switch itself stays";
        }
    }
}

TEST_F(SoundManager, ToggleTwiceWithoutARefreshStoresOffBothTimesAndEffectsKeepPlaying) {
    load("sound_manager.json");
    EXPECT_EQ(MyAudioSettings::ToggleSaveSoundEffectsSettings(), 0);
    // The switch is still 1 as nothing refreshed it, so the second call computes 1 - 1 = 0 again
    // instead of going back to 1.
    EXPECT_EQ(MyAudioSettings::ToggleSaveSoundEffectsSettings(), 0);
    manager().PlayCollectSound();
    EXPECT_EQ(voices_of("clip:collect").size(), 1u);
}

TEST_F(SoundManager, ToggleFlushesTheStore) {
    test::TempFolder folder, copy;
    // The store needs a real folder here so that its files can be inspected. Anything taken from
    // the old engine is gone after this.
    restart({.data_dir = folder.path().string()});
    auto wal = folder / (std::string(Preferences::file_name) + "-wal");
    // An unrelated write fills the log first; otherwise its being empty after the toggle would
    // prove nothing.
    prefs().set_int("Cash", 500);
    ASSERT_GT(std::filesystem::file_size(wal), 0u) << "a write waits in the log until a flush";
    EXPECT_EQ(MyAudioSettings::ToggleSaveBackgroundSoundSettings(), 0);
    // An empty log means that the toggle moved all waiting writes into the database file, the
    // earlier Cash value included.
    EXPECT_EQ(std::filesystem::file_size(wal), 0u);
    // The running game holds its folder; the database file alone must hold the flushed value.
    std::filesystem::copy_file(folder / Preferences::file_name, copy / Preferences::file_name);
    Preferences reopened;
    ASSERT_TRUE(reopened.open(copy.path()));
    EXPECT_EQ(reopened.get_int("BackgroundSound"), 0);
}

TEST_F(SoundManager, EventSoundsPlayOnceAtFullVolumeAtTheManagerOnATemporarySource) {
    load("sound_manager.json");
    // Each event has its own clip, so counting the voices of one clip is not disturbed by earlier
    // sounds that are still playing in this frame.
    const std::pair<void (PlaySound::*)(), const char*> events[] = {
        {&PlaySound::PlayButtonSound, "clip:click"},      {&PlaySound::PlayCrashSound, "clip:explosion"},
        {&PlaySound::PlaysplashSound, "clip:splash"},     {&PlaySound::PlayCollectSound, "clip:collect"},
        {&PlaySound::PlayFuelGainSound, "clip:fuel"},     {&PlaySound::PlayBaloonGainSound, "clip:baloon"},
        {&PlaySound::PlayCompleteSound, "clip:complete"}, {&PlaySound::PlayFailedSound, "clip:failed"},
    };
    // The manager is moved off the origin so that a sound placed at a default position would be
    // caught.
    object("SoundManager").transform().set_position({-3, 4, 8});
    for (auto [play, clip] : events) {
        (manager().*play)();
        auto voices = voices_of(clip);
        ASSERT_EQ(voices.size(), 1u) << clip;
        EXPECT_FLOAT_EQ(voices[0]->settings.volume, 1.0f) << clip;
        EXPECT_TRUE(voices[0]->settings.spatial) << clip;
        test::expect_near(voices[0]->settings.position, {-3, 4, 8});
    }
    // The scene itself has three untagged objects, and the eight events add one temporary object
    // each, 11 in all.
    EXPECT_EQ(engine().find_all_with_tag("Untagged").size(), 3u + std::size(events))
        << "one temporary object per sound";
    // Event clips last half a second, so after 0.6 s every temporary source has ended.
    run(0.6);
    EXPECT_EQ(engine().find("one shot audio"), nullptr) << "removed once the clip ended";
}

TEST_F(SoundManager, TwoCallsInOneFrameOverlap) {
    load("sound_manager.json");
    manager().PlayFuelGainSound();
    manager().PlayFuelGainSound();
    // Each call gets its own source, so the second neither cuts off the first nor is swallowed by
    // it.
    EXPECT_EQ(voices_of("clip:fuel").size(), 2u);
}

TEST_F(SoundManager, UnassignedClipsPlayNothing) {
    load("sound_with_settings.json");
    // Effects are on by default here, so the silence comes from the missing clips and not from the
    // switch.
    manager().PlayButtonSound();
    manager().PlayCrashSound();
    EXPECT_EQ(engine().find("one shot audio"), nullptr);
}

TEST_F(SoundManager, PlayClipAtPointPlaysAtThePointWithTheVolumeWhenEffectsAreOn) {
    load("sound_manager.json");
    AudioClip other = find_audio_clip("clip:other");
    manager().PlayClipAtPoint(other, {7, 0, 7}, 0.4f);
    auto voices = voices_of("clip:other");
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_FLOAT_EQ(voices[0]->settings.volume, 0.4f);
    test::expect_near(voices[0]->settings.position, {7, 0, 7});
    MyAudioSettings::soundEffects = 0;
    manager().PlayClipAtPoint(other, {7, 0, 7}, 0.4f);
    manager().PlayClipAtPoint({}, {7, 0, 7}, 0.4f);
    // The switch goes back on so that the last call can be refused only for its empty clip. No
    // frame runs in between, so the single voice counted below is the very first one.
    MyAudioSettings::soundEffects = 1;
    manager().PlayClipAtPoint({}, {7, 0, 7}, 0.4f);
    EXPECT_EQ(voices_of("clip:other").size(), 1u);
}

TEST_F(SoundManager, PlayEffectLoopRestartsTheSourcesOwnClipAndIgnoresTheGivenOne) {
    load("sound_manager.json");
    AudioSource& music = source("Music");
    music.play();
    // This moves the cursor to half a second before the pause. Merely resuming would go on from
    // there, so a cursor of 0 proves a restart.
    run(0.5);
    music.pause();
    PlaySound::PlayEffect(music, find_audio_clip("clip:other"), 0.3f, true);
    auto own = voices_of("clip:music");
    ASSERT_EQ(own.size(), 1u);
    EXPECT_NEAR(own[0]->cursor, 0.0, 1e-9) << "from the beginning, also after a pause";
    EXPECT_FALSE(own[0]->paused);
    EXPECT_TRUE(voices_of("clip:other").empty());
}

TEST_F(SoundManager, PlayEffectWithoutLoopPlaysAOneShotOfTheGivenOrTheSourcesClip) {
    load("sound_manager.json");
    AudioSource& engine_loop = source("Engine");
    PlaySound::PlayEffect(engine_loop, find_audio_clip("clip:other"), 0.3f, false);
    // An empty clip falls back to the source's own, here the engine clip, and the volume given
    // with the call still applies.
    PlaySound::PlayOneShot(engine_loop, {}, 0.6f, false);
    auto given = voices_of("clip:other");
    ASSERT_EQ(given.size(), 1u);
    EXPECT_FLOAT_EQ(given[0]->settings.volume, 0.3f);
    auto own = voices_of("clip:engine");
    ASSERT_EQ(own.size(), 1u);
    EXPECT_FLOAT_EQ(own[0]->settings.volume, 0.6f);
    EXPECT_FALSE(own[0]->settings.loop) << "a one-shot, not the source's loop";
}

TEST_F(SoundManager, PlayEffectDoesNothingWithoutAnyClipOrWithEffectsOff) {
    load("sound_manager.json");
    // This second source has no clip, so neither the call nor the source can supply one and there
    // is nothing to fall back on.
    auto* bare = object("Music").add_component<AudioSource>();
    PlaySound::PlayEffect(*bare, {}, 1, false);
    EXPECT_TRUE(audio().device().voices().empty());
    // Being nonzero is not enough: a switch of 2 counts as off, both for one-shots and for loops.
    MyAudioSettings::soundEffects = 2;
    PlaySound::PlayEffect(source("Engine"), find_audio_clip("clip:other"), 1, false);
    PlaySound::PlayEffect(source("Engine"), {}, 1, true);
    EXPECT_TRUE(audio().device().voices().empty());
}

TEST_F(SoundManager, PausedMusicResumesOnlyThroughAMusicCheckWithMusicOn) {
    load("sound_manager.json");
    // Music starts only after the 0.3 s delay, so the test has to run past it before there is
    // anything to pause.
    run(0.4);
    AudioSource& music = source("Music");
    ASSERT_TRUE(music.is_playing());
    manager().PauseBgMusic();
    EXPECT_TRUE(music.is_paused());
    MyAudioSettings::background = 0;
    manager().BgMusicCheck();
    EXPECT_TRUE(music.is_paused());
    // The engine sound check must not wake the music, even though both kinds of loop belong to the
    // same manager.
    manager().PlaneSoundCheck();
    EXPECT_TRUE(music.is_paused());
    MyAudioSettings::background = 1;
    manager().BgMusicCheck();
    EXPECT_TRUE(music.is_playing());
}

TEST_F(SoundManager, MasterVolumeIsOneShortlyAfterEverySceneWithASoundManagerStarts) {
    load("sound_manager.json");
    // The volume is set after the load, so only the delayed start can bring it back to 1; at 0.25
    // s it is still 0.
    audio().set_master_volume(0);
    run(0.25);
    EXPECT_FLOAT_EQ(audio().master_volume(), 0.0f);
    run(0.15);
    EXPECT_FLOAT_EQ(audio().master_volume(), 1.0f);

    // A second load shows that every scene's manager does this anew, not just the first one after
    // the app starts.
    load("sound_manager.json");
    audio().set_master_volume(0);
    run(0.4);
    EXPECT_FLOAT_EQ(audio().master_volume(), 1.0f);
}

TEST_F(SoundManager, TheStartStandsStillWhileTheGameIsFrozen) {
    load("sound_manager.json");
    engine().clock().set_time_scale(0);
    // A full second of frames passes, but at time scale 0 the delay gets no game time. After the
    // thaw it still needs its whole 0.3 s, which the 0.4 s run covers.
    run(1);
    EXPECT_FALSE(source("Engine").is_playing());
    engine().clock().set_time_scale(1);
    run(0.4);
    EXPECT_TRUE(source("Engine").is_playing());
}

TEST_F(SoundManager, InstanceNamesTheNewestSceneManager) {
    load("sound_manager.json");
    PlaySound* first = PlaySound::instance.get();
    ASSERT_NE(first, nullptr);
    load("sound_with_settings.json");
    EXPECT_NE(PlaySound::instance.get(), nullptr);
    // The static reference has to follow the scene change and name the manager that the path finds
    // now.
    EXPECT_EQ(PlaySound::instance.get(), &component<PlaySound>("SoundManager"));
}

TEST_F(SoundManager, SettingsComponentLeavesTheMasterVolumeAtOne) {
    audio().set_master_volume(0.2f);
    prefs().set_int("BackgroundSound", 3);
    load("sound_with_settings.json");
    // No frame has run since the load, so here the settings component sets the volume at once,
    // unlike the manager with its delay.
    EXPECT_FLOAT_EQ(audio().master_volume(), 1.0f);
    // The stored number is taken over as it is, not reduced to 0 or 1.
    EXPECT_EQ(MyAudioSettings::background, 3);
}

TEST_F(SoundManager, AFreshAppStartPutsTheSwitchesBackOn) {
    MyAudioSettings::soundEffects = 0;
    MyAudioSettings::background = 0;
    load("sound_manager.json");
    engine().reset_app();
    EXPECT_EQ(MyAudioSettings::soundEffects, 1);
    EXPECT_EQ(MyAudioSettings::background, 1);
    // The static reference is cleared as well, so nothing keeps pointing at the manager of the
    // scene loaded above.
    EXPECT_FALSE(PlaySound::instance);
}

}  // namespace
}  // namespace rf
