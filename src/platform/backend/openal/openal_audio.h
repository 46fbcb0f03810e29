// OpenAL Soft audio back end: one AL source per voice, one AL buffer per clip in use.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"

namespace rf {

class OpenalAudio final : public AudioBackend {
  public:
    // The named output (empty: the system default). Without one it says so in one log line and mixes
    // into a loopback device that nobody hears, so playback still runs on the frame's time.
    // nullptr only when OpenAL cannot mix at all.
    static std::unique_ptr<OpenalAudio> open_output(const std::string& device_name = {});
    // A loopback mix at `mix_rate` Hz, rendered on every advance and kept in last_mix().
    static std::unique_ptr<OpenalAudio> open_loopback(int mix_rate = 44100);
    ~OpenalAudio() override;

    // Whether nothing reaches a speaker (loopback only).
    bool silent() const;
    // Interleaved stereo samples mixed during the last advance (a loopback opened for it only).
    const std::vector<float>& last_mix() const;
    // Clips uploaded into OpenAL buffers now.
    size_t clips_held() const;

    std::string_view name() const override { return "openal"; }
    bool start(VoiceId id, const VoiceState& voice) override;
    void change(VoiceId id, const VoiceState& voice) override;
    void stop(VoiceId id) override;
    void set_listener(const ListenerState& listener) override;
    std::vector<VoiceId> advance(double real_dt, std::map<VoiceId, VoiceState>& voices) override;

    struct Impl;

  private:
    explicit OpenalAudio(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace rf
