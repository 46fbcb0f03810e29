// The mixer's voice table; the back end does the sound.
#include "platform/audio/audio_device.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace rf {

namespace {

// Keeps the table of playing voices and the listener state, and passes each accepted change on to
// the back end. Settings are cleaned before they are stored or sent: a finite value is clamped and
// a NaN or infinity becomes the fallback, so pitch 300 turns into 255 and NaN into 1. A voice
// enters the table when the back end starts it and leaves through stop, stop_all or the end of its
// clip in update.
float clamp_finite(float v, float lo, float hi, float fallback) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

VoiceSettings sanitized(VoiceSettings s) {
    s.volume = clamp_finite(s.volume, 0.0f, 1.0f, 1.0f);
    // The high end is the fastest rate OpenAL Soft mixes at.
    s.pitch = clamp_finite(s.pitch, 0.0f, 255.0f, 1.0f);
    return s;
}

}  // namespace

float distance_attenuation(float distance) {
    // The floor of 1 also prevents division by zero: distance 0.5 gives 1, distance 4 gives 0.25.
    return 1.0f / std::max(distance, 1.0f);
}

AudioDevice::AudioDevice(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    backend_->set_listener(listener_);
}

AudioDevice::~AudioDevice() {
    // Runs while backend_ still exists, so the back end can free each voice.
    stop_all();
}

VoiceId AudioDevice::play(std::shared_ptr<const ClipData> clip, const VoiceSettings& settings) {
    if (!clip || clip->samples.empty()) return 0;
    if (clip->sample_rate <= 0) {
        log_error(str("audio: a clip of ", clip->samples.size(), " samples has sample rate ",
                      clip->sample_rate, "; not played"));
        return 0;
    }
    VoiceState voice{std::move(clip), sanitized(settings), false, 0.0};
    const VoiceId id = next_id_++;
    // The voice is recorded only after the back end accepts it. A refused start still uses up its
    // id.
    if (!backend_->start(id, voice)) return 0;
    voices_.emplace(id, std::move(voice));
    return id;
}

void AudioDevice::stop(VoiceId id) {
    // Erasing first makes an unknown or already ended id a no-op that never reaches the back end.
    if (voices_.erase(id) > 0) backend_->stop(id);
}

void AudioDevice::stop_all() {
    for (const auto& [id, voice] : voices_) backend_->stop(id);
    voices_.clear();
}

void AudioDevice::set_paused(VoiceId id, bool paused) {
    auto it = voices_.find(id);
    if (it == voices_.end() || it->second.paused == paused) return;
    it->second.paused = paused;
    backend_->change(id, it->second);
}

void AudioDevice::change(VoiceId id, const VoiceSettings& settings) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // Replaces all settings at once; the pause flag and cursor stay as they were.
    it->second.settings = sanitized(settings);
    backend_->change(id, it->second);
}

const VoiceState* AudioDevice::voice(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

float AudioDevice::audible_gain(VoiceId id) const {
    const VoiceState* v = voice(id);
    if (!v || v->paused || listener_.paused || v->settings.muted) return 0;
    float gain = v->settings.volume * listener_.master_volume;
    if (v->settings.spatial)
        gain *= distance_attenuation(glm::length(v->settings.position - listener_.position));
    return gain;
}

void AudioDevice::set_master_volume(float volume) {
    listener_.master_volume = clamp_finite(volume, 0.0f, 1.0f, 1.0f);
    backend_->set_listener(listener_);
}

void AudioDevice::set_global_pause(bool paused) {
    if (listener_.paused == paused) return;
    listener_.paused = paused;
    backend_->set_listener(listener_);
}

void AudioDevice::set_listener(Vec3 position, Quat rotation) {
    listener_.position = position;
    listener_.rotation = rotation;
    backend_->set_listener(listener_);
}

void AudioDevice::update(double real_dt) {
    // advance returns the ended ids as a list, so erasing them here does not disturb its walk over
    // voices_. Negative time counts as 0.
    for (VoiceId id : backend_->advance(std::max(real_dt, 0.0), voices_)) stop(id);
}

}  // namespace rf
