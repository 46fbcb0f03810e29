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
    t.field("awakeAudioSources", &PlaySound::awakeAudioSources)
        .field("PlaneAudioSources", &PlaySound::PlaneAudioSources)
        .field("buttonClickSound", &PlaySound::buttonClickSound)
        .field("explosionSound", &PlaySound::explosionSound)
        .field("splashSound", &PlaySound::splashSound)
        .field("collectSound", &PlaySound::collectSound)
        .field("Gain_fuel", &PlaySound::Gain_fuel)
        .field("Gain_baloon", &PlaySound::Gain_baloon)
        .field("mission_complete", &PlaySound::mission_complete)
        .field("mission_failed", &PlaySound::mission_failed)
        .static_field("instance", &instance)
        .method("startDelay", &PlaySound::startDelay)
        .method("PlayButtonSound", &PlaySound::PlayButtonSound)
        .method("PlayCrashSound", &PlaySound::PlayCrashSound)
        .method("PlaysplashSound", &PlaySound::PlaysplashSound)
        .method("PlayCollectSound", &PlaySound::PlayCollectSound)
        .method("PlayFuelGainSound", &PlaySound::PlayFuelGainSound)
        .method("PlayBaloonGainSound", &PlaySound::PlayBaloonGainSound)
        .method("PlayCompleteSound", &PlaySound::PlayCompleteSound)
        .method("PlayFailedSound", &PlaySound::PlayFailedSound)
        .method("BgMusicCheck", &PlaySound::BgMusicCheck)
        .method("PlaneSoundCheck", &PlaySound::PlaneSoundCheck)
        .method("PauseBgMusic", &PlaySound::PauseBgMusic)
        .method("UpdateValuesFromPrefs", &PlaySound::UpdateValuesFromPrefs);
}

RF_COMPONENT(PlaySound)

}  // namespace rf
