// Headless audio back end: no sound, only the clock of every voice, advanced with real time.
#pragma once
#include "platform/audio/audio_device.h"

namespace rf {

class HeadlessAudio final : public AudioBackend {
  public:
    std::string_view name() const override { return "headless"; }
    bool start(VoiceId, const VoiceState&) override { return true; }
    void change(VoiceId, const VoiceState&) override {}
    void stop(VoiceId) override {}
    void set_listener(const ListenerState& listener) override { paused_ = listener.paused; }
    std::vector<VoiceId> advance(double real_dt, std::map<VoiceId, VoiceState>& voices) override;

  private:
    bool paused_ = false;
};

}  // namespace rf
