// The mixer: voices playing clips, the listener, master volume and global pause, over one back end
// (OpenAL Soft, or a headless one that only keeps the state and advances it with real time).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/asset_data.h"

namespace rf {

// Names one playing voice; 0 names none. Ids are never reused by a device.
using VoiceId = uint32_t;

struct VoiceSettings {
    float volume = 1;  // 0..1
    float pitch = 1;   // playback-rate factor; 0 holds the voice where it is
    bool loop = false;
    bool muted = false;      // keeps playing, unheard
    bool spatial = false;    // attenuated and panned from `position`; otherwise heard as is
    Vec3 position{0, 0, 0};  // world units
    bool operator==(const VoiceSettings&) const = default;
};

struct VoiceState {
    std::shared_ptr<const ClipData> clip;
    VoiceSettings settings;
    bool paused = false;
    double cursor = 0;  // seconds into the clip
};

struct ListenerState {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    float master_volume = 1;  // 0..1
    bool paused = false;      // holds every voice
};

// Gain of a spatial voice at `distance` world units from the listener (full within 1 unit, then 1/d).
float distance_attenuation(float distance);

// What a back end implements. Voices reach it already validated; ids are the device's.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual std::string_view name() const = 0;
    // Starts a new voice at its cursor (held while it, or the listener, is paused); false if it cannot.
    virtual bool start(VoiceId id, const VoiceState& voice) = 0;
    // Settings or the pause flag of a started voice changed.
    virtual void change(VoiceId id, const VoiceState& voice) = 0;
    // Silences a voice and frees what it used.
    virtual void stop(VoiceId id) = 0;
    virtual void set_listener(const ListenerState& listener) = 0;
    // Plays on for `real_dt` seconds: updates each voice's cursor, returns the voices that ended.
    virtual std::vector<VoiceId> advance(double real_dt, std::map<VoiceId, VoiceState>& voices) = 0;
};

class AudioDevice {
  public:
    explicit AudioDevice(std::unique_ptr<AudioBackend> backend);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    std::string_view backend_name() const { return backend_->name(); }

    // Plays `clip` from its start; 0 (and nothing plays) for a missing or empty clip.
    VoiceId play(std::shared_ptr<const ClipData> clip, const VoiceSettings& settings);
    void stop(VoiceId id);
    void stop_all();
    void set_paused(VoiceId id, bool paused);
    void change(VoiceId id, const VoiceSettings& settings);
    // The voice, or nullptr once it was stopped or its clip ended.
    const VoiceState* voice(VoiceId id) const;
    const std::map<VoiceId, VoiceState>& voices() const { return voices_; }
    // How loud the voice is heard now: volume, mute, distance, master volume and pauses together.
    float audible_gain(VoiceId id) const;

    void set_master_volume(float volume);
    float master_volume() const { return listener_.master_volume; }
    void set_global_pause(bool paused);
    bool global_paused() const { return listener_.paused; }
    void set_listener(Vec3 position, Quat rotation);
    const ListenerState& listener() const { return listener_; }

    // Advances playback by the frame's real time; voices whose clip ended are gone afterwards.
    void update(double real_dt);

  private:
    std::unique_ptr<AudioBackend> backend_;
    std::map<VoiceId, VoiceState> voices_;
    ListenerState listener_;
    VoiceId next_id_ = 1;
};

}  // namespace rf
