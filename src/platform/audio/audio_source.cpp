// Audio sources: one main voice for the clip, any number of one-shots over it.
#include "platform/audio/audio.h"

namespace rf {

// Turns a component's fields into voices on the audio device. play and play_one_shot both go
// through start_voice, which plays the clip with the values from settings_for, keeps the voice id
// beside the settings it sent, and hands the source to the audio service for tracking. sync then
// starts a loop whose clip was still pending, sends settings that have changed, drops voices the
// device has lost, and returns whether anything is left. A voice id of 0 stands for no voice.
void AudioSource::bind(TypeBuilder<AudioSource>& t) {
    RF_FIELDS(t, clip);
    RF_FIELDS(t, play_on_create);
    RF_FIELDS(t, loop);
    RF_FIELDS(t, mute);
    RF_FIELDS(t, volume);
    RF_FIELDS(t, pitch);
    RF_FIELDS(t, spatial);
    RF_METHODS(t, play);
    RF_METHODS(t, pause);
    RF_METHODS(t, unpause);
    RF_METHODS(t, stop);
    t.method(
        "is_playing", +[](AudioSource& s) { return s.is_playing(); });
    RF_METHODS(t, play_one_shot);
}
RF_COMPONENT(AudioSource)

AudioDevice& AudioSource::device() const {
    return engine().service<Audio>().device();
}

bool AudioSource::can_play(const char* what) const {
    if (active_and_enabled()) return true;
    log_warning(str("audio: ", object().path(), ": cannot ", what, " on a disabled audio source"));
    return false;
}

VoiceSettings AudioSource::settings_for(const Voice& v, bool main) const {
    VoiceSettings s;
    s.volume = volume * v.volume_scale;
    s.pitch = pitch;
    // One-shots stay unlooped even when the field is set, as a looping one would not end by
    // itself.
    s.loop = main && loop;
    s.muted = mute;
    s.spatial = spatial;
    if (spatial) s.position = transform().position();
    return s;
}

void AudioSource::start_voice(const AudioClip& c, float volume_scale, bool main) {
    if (main && loop && c.pending()) {
        // A loop (music, the flight layers) may start a moment late: the scene does not wait for
        // the clip worker. A one-shot waits below, as it was asked for long after its clip was.
        waiting_ = true;
        engine().service<Audio>().track(*this);
        return;
    }
    Voice v{0, volume_scale, {}};
    // Kept with the voice so that sync can compare and send a change only when a field differs.
    v.sent = settings_for(v, main);
    v.id = device().play(c.data(), v.sent);
    if (!v.id) return;
    if (main)
        main_ = v;
    else
        one_shots_.push_back(v);
    engine().service<Audio>().track(*this);
}

void AudioSource::play() {
    if (!can_play("play")) return;
    // On a paused source play resumes. If the main voice did not survive the pause, it starts
    // afresh below.
    if (paused_) {
        unpause();
        if (device().voice(main_.id)) return;
    }
    device().stop(main_.id);
    main_ = {};
    waiting_ = false;
    if (clip) start_voice(clip, 1, true);
}

bool AudioSource::start_waiting_clip() {
    // While the clip is pending this returns true, which keeps sync reporting the source as in
    // use.
    if (!waiting_ || clip.pending()) return waiting_;
    waiting_ = false;
    start_voice(clip, 1, true);
    // A pause made during the wait had no voice to act on, so it is applied now.
    if (paused_) device().set_paused(main_.id, true);
    return main_.id != 0;
}

void AudioSource::pause() {
    paused_ = true;
    device().set_paused(main_.id, true);
    for (const Voice& v : one_shots_) device().set_paused(v.id, true);
}

void AudioSource::unpause() {
    paused_ = false;
    device().set_paused(main_.id, false);
    for (const Voice& v : one_shots_) device().set_paused(v.id, false);
}

void AudioSource::stop() {
    paused_ = false;
    waiting_ = false;
    device().stop(main_.id);
    main_ = {};
    for (const Voice& v : one_shots_) device().stop(v.id);
    one_shots_.clear();
}

bool AudioSource::is_playing() const {
    auto plays = [&](VoiceId id) {
        const VoiceState* v = device().voice(id);
        return v && !v->paused;
    };
    if (waiting_ && !paused_) return true;
    if (plays(main_.id)) return true;
    for (const Voice& v : one_shots_)
        if (plays(v.id)) return true;
    return false;
}

void AudioSource::play_one_shot(const AudioClip& one_shot, float volume_scale) {
    if (!can_play("play a one-shot")) return;
    if (one_shot) start_voice(one_shot, volume_scale, false);
}

double AudioSource::time() const {
    const VoiceState* v = device().voice(main_.id);
    return v ? v->cursor : 0.0;
}

void AudioSource::on_enable() {
    if (play_on_create) play();
}

void AudioSource::on_disable() {
    stop();
}

bool AudioSource::sync(AudioDevice& d) {
    auto refresh = [&](Voice& v, bool main) {
        // False tells the caller to forget the voice: the main one is reset, a one-shot is erased.
        if (!d.voice(v.id)) return false;
        const VoiceSettings s = settings_for(v, main);
        if (!(s == v.sent)) {
            d.change(v.id, s);
            v.sent = s;
        }
        return true;
    };
    const bool waiting = start_waiting_clip();
    if (main_.id && !refresh(main_, true)) main_ = {};
    std::erase_if(one_shots_, [&](Voice& v) { return !refresh(v, false); });
    return waiting || main_.id || !one_shots_.empty();
}

}  // namespace rf
