// Audio for scenes: named clips, sources on scene objects, a listener, and the Audio service that
// owns the mixer (master volume, global pause, clips played once at a world point).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"
#include "platform/scene/asset_data.h"

namespace rf {

// A named clip ("clip:click") and its samples, shared by every source that plays it.
class AudioClip {
  public:
    AudioClip() = default;
    AudioClip(std::string name, std::shared_ptr<const ClipData> data)
        : name_(std::move(name)), data_(std::move(data)) {}

    const std::string& name() const { return name_; }
    const std::shared_ptr<const ClipData>& data() const { return data_; }
    // Whether there is something to play.
    explicit operator bool() const { return data_ && !data_->samples.empty(); }
    float length_seconds() const { return data_ ? data_->length_seconds() : 0.0f; }
    bool operator==(const AudioClip& other) const { return data_ == other.data_ && name_ == other.name_; }

  private:
    std::string name_;
    std::shared_ptr<const ClipData> data_;
};

// Clips that scene fields can name, until the asset registry serves them.
void register_audio_clip(const AudioClip& clip);
// The registered clip of that name, or an empty one.
AudioClip find_audio_clip(std::string_view name);

RF_DECLARE_CODEC(AudioClip)

// Plays clips from its object. Disabled (or on an inactive object) it is silent; enabled with
// play_on_create it starts its clip.
class AudioSource : public Component {
  public:
    AudioClip clip;
    bool play_on_create = true;
    bool loop = false;
    bool mute = false;
    float volume = 1;      // 0..1
    float pitch = 1;       // playback-rate factor
    bool spatial = false;  // heard from the object's position; otherwise the same everywhere

    // Starts the clip from its beginning, or resumes it when paused.
    void play();
    void pause();
    void unpause();
    // Stops the clip and every one-shot.
    void stop();
    // Something plays, not paused (the global pause does not count).
    bool is_playing() const;
    bool is_paused() const { return paused_; }
    // Plays `one_shot` once over whatever this source plays, at `volume_scale` × volume.
    void play_one_shot(const AudioClip& one_shot, float volume_scale = 1);
    // Seconds into the clip, 0 when it does not play.
    double time() const;

    void on_enable() override;
    void on_disable() override;
    static void bind(TypeBuilder<AudioSource>& t);

    // Audio service side: pushes changed fields and the position to the voices and forgets the
    // ended ones. False when nothing plays any more.
    bool sync(AudioDevice& device);

  private:
    friend class Audio;
    struct Voice {
        VoiceId id = 0;
        float volume_scale = 1;
        VoiceSettings sent;
    };
    VoiceSettings settings_for(const Voice& v, bool main) const;
    void start_voice(const AudioClip& c, float volume_scale, bool main);
    bool can_play(const char* what) const;
    AudioDevice& device() const;

    Voice main_;
    std::vector<Voice> one_shots_;
    bool paused_ = false;
    bool tracked_ = false;
};

// Hears for the scene: the Audio service puts the listener where the first live one is.
class AudioListener : public Component {
  public:
    void on_enable() override;
    void on_disable() override;
    static void bind(TypeBuilder<AudioListener>&) {}
};

class Audio final : public Service {
  public:
    explicit Audio(Engine& engine);
    ~Audio() override;

    AudioDevice& device() { return *device_; }

    // The listener's output volume as the game sets it, 0..1; lives as long as the app, across
    // scene loads.
    float master_volume() const { return master_volume_; }
    void set_master_volume(float volume);
    // While the window has no focus nothing is heard, whatever the game sets meanwhile (a pause's
    // silence, a resume's sound); with the focus back, the game's volume of that moment is heard.
    void set_window_muted(bool muted);
    bool window_muted() const { return window_muted_; }
    // What the listener hears now: the game's volume, or nothing while the window is muted.
    float heard_volume() const { return device_->master_volume(); }
    // Holds every voice, also those started while paused.
    bool paused() const { return device_->global_paused(); }
    void set_paused(bool paused) { device_->set_global_pause(paused); }

    // Plays `clip` once at a world point, from a temporary object removed when the clip has ended.
    SceneObject* play_clip_at_point(const AudioClip& clip, Vec3 position, float volume = 1);

    // AudioSource side: a source that has voices, to be kept in sync until it falls silent.
    void track(AudioSource& source);
    // AudioListener side.
    void set_listening(AudioListener& listener, bool listening);

    void begin_frame() override;
    void end_frame() override;
    void app_reset() override;

  private:
    std::unique_ptr<AudioDevice> device_;
    std::vector<Ref<AudioSource>> sounding_;
    std::vector<Ref<AudioSource>> temporaries_;
    std::vector<Ref<AudioListener>> listeners_;
    float master_volume_ = 1;
    bool window_muted_ = false;
};

}  // namespace rf
