// Headless audio back end: cursors move at pitch × real time; a clip that runs out ends its voice.
#include "platform/backend/headless/headless_audio.h"

#include <cmath>

namespace rf {

std::vector<VoiceId> HeadlessAudio::advance(double real_dt, std::map<VoiceId, VoiceState>& voices) {
    std::vector<VoiceId> ended;
    if (paused_) return ended;
    for (auto& [id, voice] : voices) {
        if (voice.paused) continue;
        const double length = double(voice.clip->samples.size()) / double(voice.clip->sample_rate);
        voice.cursor += real_dt * double(voice.settings.pitch);
        if (voice.cursor < length) continue;
        if (voice.settings.loop)
            voice.cursor = std::fmod(voice.cursor, length);
        else
            ended.push_back(id);
    }
    return ended;
}

}  // namespace rf
