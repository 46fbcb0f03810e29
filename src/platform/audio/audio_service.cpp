// The Audio service: owns the mixer, keeps sounding sources in step with their fields, places the
// listener, and removes the temporary objects of clips played at a point once they end.
#include "platform/audio/audio.h"
#include "platform/backend/headless/headless_audio.h"
#include "platform/backend/openal/openal_audio.h"

namespace rf {

namespace {
// Runs the mixer once per frame and keeps it in step with the scene. begin_frame advances playback
// and removes finished temporary objects; end_frame places the listener and syncs the tracked
// sources. The lists hold Refs, so entries whose component is gone are dropped along the way. A
// headless run never opens an output, and without a working OpenAL the headless back end keeps
// voices advancing in silence.
std::unique_ptr<AudioBackend> make_backend(const EngineOptions& options) {
    if (options.headless) return std::make_unique<HeadlessAudio>();
    if (auto openal = OpenalAudio::open_output()) return openal;
    log_warning("audio: OpenAL cannot mix here; sound stays off");
    return std::make_unique<HeadlessAudio>();
}
}  // namespace

Audio::Audio(Engine& engine)
    : Service(engine), device_(std::make_unique<AudioDevice>(make_backend(engine.options()))) {}

Audio::~Audio() = default;

void Audio::set_master_volume(float volume) {
    device_->set_master_volume(volume);
    // Must be read back before the mute below, or the game's volume would be stored as 0. Setting
    // 1.4 while muted stores 1, which returns with the focus.
    master_volume_ = device_->master_volume();  // as the device keeps it: within 0..1
    if (window_muted_) device_->set_master_volume(0);
}

void Audio::set_window_muted(bool muted) {
    window_muted_ = muted;
    device_->set_master_volume(muted ? 0 : master_volume_);
}

SceneObject* Audio::play_clip_at_point(const AudioClip& clip, Vec3 position, float volume) {
    if (!clip) return nullptr;
    SceneObject* object = engine_.create_object("one shot audio");
    object->transform().set_position(position);
    auto* source = object->add_component<AudioSource>();
    source->clip = clip;
    source->volume = volume;
    source->spatial = true;
    source->play();
    // begin_frame destroys the object once sync reports silence, so callers must not keep the
    // returned pointer beyond that.
    temporaries_.emplace_back(source);
    return object;
}

void Audio::track(AudioSource& source) {
    if (source.tracked_) return;
    // The flag prevents duplicates in sounding_. Whoever removes a source from the list must clear
    // it, or later calls return early and the source is never synced again.
    source.tracked_ = true;
    sounding_.emplace_back(&source);
}

void Audio::set_listening(AudioListener& listener, bool listening) {
    // Removing the listener before adding it avoids duplicates and puts it last. With A and B
    // enabled A hears; after A is disabled and enabled again, B does.
    std::erase_if(listeners_, [&](const Ref<AudioListener>& l) { return !l || l.get() == &listener; });
    if (listening) listeners_.emplace_back(&listener);
}

void Audio::begin_frame() {
    // The time since the last frame has played out; real time, so a frozen game still sounds.
    device_->update(engine_.clock().unscaled_delta_time());
    std::erase_if(temporaries_, [&](const Ref<AudioSource>& ref) {
        AudioSource* source = ref.get();
        if (!source) return true;
        // An object already pending destruction stays listed until its Ref dies, so it is not
        // destroyed twice.
        if (source->sync(*device_) || source->object().pending_destroy()) return false;
        engine_.destroy(&source->object());
        return true;
    });
}

void Audio::end_frame() {
    std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l; });
    // With no listener left, the device keeps the last position and rotation.
    if (!listeners_.empty()) {
        const Transform& t = listeners_.front()->transform();
        device_->set_listener(t.position(), t.rotation());
    }
    std::erase_if(sounding_, [&](const Ref<AudioSource>& ref) {
        AudioSource* source = ref.get();
        if (!source) return true;
        if (source->sync(*device_)) return false;
        source->tracked_ = false;
        return true;
    });
}

void Audio::app_reset() {
    device_->stop_all();
    set_master_volume(1);  // a window without focus stays muted
    device_->set_global_pause(false);
    device_->set_listener({0, 0, 0}, Quat(1, 0, 0, 0));
    // Clears the flags before the list goes, so surviving sources can be tracked again.
    for (auto& ref : sounding_)
        if (AudioSource* source = ref.get()) source->tracked_ = false;
    sounding_.clear();
    temporaries_.clear();
    listeners_.clear();
}

RF_SERVICE(Audio, 60)

void AudioListener::on_enable() {
    engine().service<Audio>().set_listening(*this, true);
}

void AudioListener::on_disable() {
    engine().service<Audio>().set_listening(*this, false);
}

RF_COMPONENT(AudioListener)

}  // namespace rf
