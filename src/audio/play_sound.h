// The scene's sound manager: every event sound of the game goes through it, and it starts the
// scene's music and engine loops shortly after the scene starts.
#pragma once
#include <vector>

#include "platform/audio/audio.h"

namespace rf {

class PlaySound : public Component {
  public:
    // The sound manager created most recently; never cleared.
    static inline Ref<PlaySound> instance;
    static PlaySound& Instance() { return *instance; }

    std::vector<Ref<AudioSource>> awakeAudioSources;
    std::vector<Ref<AudioSource>> PlaneAudioSources;
    AudioClip buttonClickSound;
    AudioClip explosionSound;
    AudioClip splashSound;
    AudioClip collectSound;
    AudioClip Gain_fuel;
    AudioClip Gain_baloon;
    AudioClip mission_complete;
    AudioClip mission_failed;

    void on_create() override;
    void on_start() override;
    void startDelay();

    void PlayButtonSound() { play_event(buttonClickSound); }
    void PlayCrashSound() { play_event(explosionSound); }
    void PlaysplashSound() { play_event(splashSound); }
    void PlayCollectSound() { play_event(collectSound); }
    void PlayFuelGainSound() { play_event(Gain_fuel); }
    void PlayBaloonGainSound() { play_event(Gain_baloon); }
    void PlayCompleteSound() { play_event(mission_complete); }
    void PlayFailedSound() { play_event(mission_failed); }

    // Once, on a temporary source at a world point, when effects are on.
    void PlayClipAtPoint(const AudioClip& clip, Vec3 position, float volume);
    // Loop: restarts the source's own clip. Otherwise a one-shot of `clip` (or the source's clip).
    static void PlayEffect(AudioSource& audioSrc, const AudioClip& clip, float volume, bool loop);
    static void PlayOneShot(AudioSource& audioSrc, const AudioClip& clip, float volume, bool loop) {
        PlayEffect(audioSrc, clip, volume, loop);
    }

    void BgMusicCheck();
    void PlaneSoundCheck();
    void PauseBgMusic();
    void UpdateValuesFromPrefs();

    static void bind(TypeBuilder<PlaySound>& t);

  private:
    void play_event(const AudioClip& clip);
};

}  // namespace rf
