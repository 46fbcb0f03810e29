// The sound manager: event sounds at its own position, music and engine loops under the switches.
#include "audio/play_sound.h"

#include "audio/my_audio_settings.h"
#include "platform/services/prefs_service.h"

namespace rf {
namespace {

// Starts (switch on) or pauses (off) every assigned source of a list.
void apply_switch(const std::vector<Ref<AudioSource>>& sources, bool on) {
    for (const Ref<AudioSource>& ref : sources) {
        AudioSource* source = ref.get();
        if (!source) continue;
        if (on)
            source->play();
        else
            source->pause();
    }
}

}  // namespace

void PlaySound::on_create() {
    instance = this;
    // Effects are left as they are here: only a settings component or a refresh reads "SFX".
    auto& prefs = engine().service<Prefs>();
    if (prefs.has_key("BackgroundSound")) MyAudioSettings::background = prefs.get_int("BackgroundSound");
}

void PlaySound::on_start() {
    call_later("startDelay", 0.3);
}

void PlaySound::startDelay() {
    BgMusicCheck();
    PlaneSoundCheck();
    engine().service<Audio>().set_master_volume(1);
}

void PlaySound::play_event(const AudioClip& clip) {
    PlayClipAtPoint(clip, transform().position(), 1.0f);
}

void PlaySound::PlayClipAtPoint(const AudioClip& clip, Vec3 position, float volume) {
    if (MyAudioSettings::soundEffects != 1 || !clip) return;
    engine().service<Audio>().play_clip_at_point(clip, position, volume);
}

void PlaySound::PlayEffect(AudioSource& audioSrc, const AudioClip& clip, float volume, bool loop) {
    if (MyAudioSettings::soundEffects != 1) return;
    if (loop) {
        // From the beginning, also when the source was paused (play alone would resume it).
        audioSrc.unpause();
        audioSrc.play();
        return;
    }
    const AudioClip& chosen = clip ? clip : audioSrc.clip;
    if (chosen) audioSrc.play_one_shot(chosen, volume);
}

void PlaySound::BgMusicCheck() {
    apply_switch(awakeAudioSources, MyAudioSettings::background == 1);
}

void PlaySound::PlaneSoundCheck() {
    apply_switch(PlaneAudioSources, MyAudioSettings::soundEffects == 1);
}

void PlaySound::PauseBgMusic() {
    apply_switch(awakeAudioSources, false);
}

void PlaySound::UpdateValuesFromPrefs() {
    auto& prefs = engine().service<Prefs>();
    if (prefs.has_key("BackgroundSound")) MyAudioSettings::background = prefs.get_int("BackgroundSound");
    if (prefs.has_key("SFX")) MyAudioSettings::soundEffects = prefs.get_int("SFX");
}

void PlaySound::bind(TypeBuilder<PlaySound>& t) {
    RF_FIELDS(t, awakeAudioSources, PlaneAudioSources, buttonClickSound, explosionSound, splashSound,
              collectSound, Gain_fuel, Gain_baloon, mission_complete, mission_failed);
    RF_STATICS(t, instance);
    RF_METHODS(t, startDelay, PlayButtonSound, PlayCrashSound, PlaysplashSound, PlayCollectSound,
               PlayFuelGainSound, PlayBaloonGainSound, PlayCompleteSound, PlayFailedSound, BgMusicCheck,
               PlaneSoundCheck, PauseBgMusic, UpdateValuesFromPrefs);
}

RF_COMPONENT(PlaySound)

}  // namespace rf
