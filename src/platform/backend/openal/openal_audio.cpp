// OpenAL Soft audio back end. World coordinates are left-handed (z forward), OpenAL's right-handed,
// so z flips on the way in. Every call first makes this device's context current: tests hold several.
#include "platform/backend/openal/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdint>

#include "platform/core/log.h"

namespace rf {

namespace {

// Positions and direction vectors both pass through al_x, al_y and al_z, so (1, 2, 3) reaches
// OpenAL as (1, 2, -3). Sources and listener must be converted alike, or panning would no longer
// match the world.
ALfloat al_x(Vec3 v) {
    return v.x;
}
ALfloat al_y(Vec3 v) {
    return v.y;
}
ALfloat al_z(Vec3 v) {
    return -v.z;
}

const char* al_error_text(ALenum error) {
    switch (error) {
        case AL_INVALID_NAME:
            return "invalid name";
        case AL_INVALID_ENUM:
            return "invalid enum";
        case AL_INVALID_VALUE:
            return "invalid value";
        case AL_INVALID_OPERATION:
            return "invalid operation";
        case AL_OUT_OF_MEMORY:
            return "out of memory";
        default:
            return "unknown error";
    }
}

}  // namespace

// Voices and buffers are joined by the clip's address: it is the key in buffers and the plain
// pointer in Voice. The shared_ptr in Buffer keeps that clip alive, so the address cannot be
// reused while the entry exists.
struct OpenalAudio::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render_samples = nullptr;  // set for a loopback device
    bool keep_mix = false;
    int mix_rate = 0;
    double mixed_seconds = 0;
    int64_t mixed_frames = 0;
    std::vector<float> mix;      // kept for tests
    std::vector<float> scratch;  // otherwise mixed into and dropped
    bool paused = false;

    struct Buffer {
        std::shared_ptr<const ClipData> clip;
        ALuint name = 0;
        // Raised by acquire_buffer and lowered by release_buffer; above zero the entry must stay.
        int users = 0;
    };
    struct Voice {
        ALuint source = 0;
        const ClipData* clip = nullptr;
        bool paused = false;
        bool stalled = false;  // pitch 0: OpenAL would repeat one sample as a constant, so it is held
    };
    std::map<const ClipData*, Buffer> buffers;
    std::map<VoiceId, Voice> voices;

    // Sources go first because OpenAL refuses to delete a buffer still attached to one. The
    // context must be current for those deletes and is unbound before it is destroyed. The null
    // checks let a half-opened Impl be dropped as it is.
    ~Impl() {
        if (context) {
            alcMakeContextCurrent(context);
            for (auto& [id, v] : voices) alDeleteSources(1, &v.source);
            for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.name);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    void bind() const { alcMakeContextCurrent(context); }

    // On failure the device stays open for ~Impl to close. On success the new context is left
    // current, which alDistanceModel needs because the model is context state.
    bool make_context(const ALCint* attributes) {
        context = alcCreateContext(device, attributes);
        if (!context) return false;
        bind();
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        return true;
    }

    // Returns 0 with nothing stored when the upload fails; otherwise the caller holds one user
    // count and gives it back through release_buffer. Two voices of one clip share one buffer,
    // with users at 2.
    ALuint acquire_buffer(const std::shared_ptr<const ClipData>& clip) {
        auto it = buffers.find(clip.get());
        if (it == buffers.end()) {
            std::vector<int16_t> pcm(clip->samples.size());
            // Clamping comes before scaling because 1.5 would become 49150, beyond int16_t. With
            // it 1.5 gives 32767, -1 gives -32767 and 0.5 gives 16383, the fraction being cut.
            std::transform(clip->samples.begin(), clip->samples.end(), pcm.begin(),
                           [](float s) { return int16_t(std::clamp(s, -1.0f, 1.0f) * 32767.0f); });
            ALuint name = 0;
            // Clears any older error, so the check below speaks only for these two calls.
            alGetError();
            alGenBuffers(1, &name);
            alBufferData(name, AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)),
                         clip->sample_rate);
            if (ALenum error = alGetError(); error != AL_NO_ERROR) {
                log_warning(str("audio: OpenAL refused a clip of ", clip->samples.size(), " samples at ",
                                clip->sample_rate, " Hz (", al_error_text(error), "); not played"));
                // If alGenBuffers itself failed, name is still 0, which alDeleteBuffers accepts
                // and ignores.
                alDeleteBuffers(1, &name);
                return 0;
            }
            it = buffers.emplace(clip.get(), Buffer{clip, name, 0}).first;
        }
        ++it->second.users;
        return it->second.name;
    }

    // Only lowers the count; the buffer itself is deleted by drop_unused_buffers during a later
    // advance.
    void release_buffer(const ClipData* clip) {
        auto it = buffers.find(clip);
        if (it != buffers.end()) --it->second.users;
    }

    // A buffer stays while its clip lives elsewhere (an asset plays it again soon), not longer.
    void drop_unused_buffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            // A use_count of 1 is this entry's own reference, so nobody else holds the clip.
            if (it->second.users > 0 || it->second.clip.use_count() > 1) {
                ++it;
                continue;
            }
            alDeleteBuffers(1, &it->second.name);
            it = buffers.erase(it);
        }
    }

    static void apply_settings(ALuint source, const VoiceSettings& s) {
        alSourcef(source, AL_GAIN, s.muted ? 0.0f : s.volume);
        // At zero or below the source keeps its last pitch; start and change then mark the voice
        // stalled, so apply_pause holds it.
        if (s.pitch > 0) alSourcef(source, AL_PITCH, s.pitch);
        alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
        // A 2D voice sits on the listener: no attenuation, no panning.
        alSourcei(source, AL_SOURCE_RELATIVE, s.spatial ? AL_FALSE : AL_TRUE);
        // For a relative source the position is an offset from the listener, so a 2D voice needs
        // zero here or it would be panned by its world position.
        const Vec3 p = s.spatial ? s.position : Vec3(0, 0, 0);
        alSource3f(source, AL_POSITION, al_x(p), al_y(p), al_z(p));
    }

    // Plays or holds the source as its own and the global pause say; a finished source stays finished.
    void apply_pause(const Voice& v) const {
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        const bool hold = v.paused || v.stalled || paused;
        if (hold && state == AL_PLAYING) alSourcePause(v.source);
        // AL_INITIAL is a source that has never played, so this is also how start begins a voice.
        // AL_STOPPED is left out because playing it again would restart a finished sound.
        if (!hold && (state == AL_PAUSED || state == AL_INITIAL)) alSourcePlay(v.source);
    }

    // Frames due come from the running totals, not from real_dt alone, so cut fractions never add
    // up to drift. At 44100 Hz, steps of 1/32 s owe 1378.125 frames each: seven calls mix 1378 and
    // the eighth 1379.
    void render(double real_dt) {
        mixed_seconds += real_dt;
        const int64_t due = std::max<int64_t>(int64_t(mixed_seconds * double(mix_rate)) - mixed_frames, 0);
        if (keep_mix) mix.assign(size_t(due) * 2, 0.0f);
        // Chunks keep scratch at a fixed size however long the step: 10000 frames go as 4096, 4096
        // and 1808. Offsets are doubled because each stereo frame is two floats.
        constexpr int64_t chunk = 4096;
        if (!keep_mix) scratch.resize(size_t(chunk) * 2);
        for (int64_t done = 0; done < due; done += chunk) {
            const int64_t n = std::min(chunk, due - done);
            float* out = keep_mix ? mix.data() + done * 2 : scratch.data();
            render_samples(device, out, ALCsizei(n));
        }
        mixed_frames += due;
    }
};

std::unique_ptr<OpenalAudio> OpenalAudio::open_loopback(int mix_rate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        log_error("audio: OpenAL has no loopback mixing (ALC_SOFT_loopback)");
        return nullptr;
    }
    auto open_device = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto impl = std::make_unique<Impl>();
    impl->render_samples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    impl->device = open_device ? open_device(nullptr) : nullptr;
    impl->mix_rate = mix_rate;
    impl->keep_mix = true;
    // Key and value pairs ended by 0. The rate must equal mix_rate, by which render() counts
    // frames, and stereo floats must match the layout of mix and scratch.
    const ALCint attributes[] = {
        ALC_FREQUENCY,  mix_rate, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
        ALC_FLOAT_SOFT, 0};
    // The order matters: make_context runs only once the device and the render function exist. On
    // failure impl's destructor closes whatever was opened.
    if (!impl->device || !impl->render_samples || !impl->make_context(attributes)) {
        log_error(str("audio: OpenAL could not open a loopback mix at ", mix_rate, " Hz"));
        return nullptr;
    }
    return std::unique_ptr<OpenalAudio>(new OpenalAudio(std::move(impl)));
}

// With a real device render_samples stays null, so advance() mixes nothing itself and OpenAL plays
// at its own pace.
std::unique_ptr<OpenalAudio> OpenalAudio::open_output(const std::string& device_name) {
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(device_name.empty() ? nullptr : device_name.c_str());
    if (impl->device && impl->make_context(nullptr))
        return std::unique_ptr<OpenalAudio>(new OpenalAudio(std::move(impl)));
    const std::string which =
        device_name.empty() ? "the default sound device" : "sound device '" + device_name + "'";
    // The null driver cannot be chosen once OpenAL has started, so a loopback mix stands in for it.
    log_warning(str("audio: ", which, " could not be opened; running silent"));
    auto silent = open_loopback();
    // Sends later mixes to scratch, so last_mix() stays empty for this device.
    if (silent) silent->impl_->keep_mix = false;
    return silent;
}

OpenalAudio::OpenalAudio(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because unique_ptr can delete Impl only where it is a complete type.
OpenalAudio::~OpenalAudio() = default;

bool OpenalAudio::silent() const {
    return impl_->render_samples != nullptr;
}

const std::vector<float>& OpenalAudio::last_mix() const {
    return impl_->mix;
}

size_t OpenalAudio::clips_held() const {
    return impl_->buffers.size();
}

// On false no voice is recorded and no buffer count is kept. The clip must not be null, since
// acquire_buffer reads its samples.
bool OpenalAudio::start(VoiceId id, const VoiceState& voice) {
    impl_->bind();
    const ALuint buffer = impl_->acquire_buffer(voice.clip);
    if (!buffer) return false;
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (ALenum error = alGetError(); error != AL_NO_ERROR) {
        log_warning(str("audio: OpenAL has no source left for another voice (", al_error_text(error), "); ",
                        impl_->voices.size(), " voices play"));
        impl_->release_buffer(voice.clip.get());
        return false;
    }
    alSourcei(source, AL_BUFFER, ALint(buffer));
    // With the clamped inverse model these give a gain of 1 / max(distance, 1): full volume up to
    // 1 unit, a quarter at 4.
    alSourcef(source, AL_REFERENCE_DISTANCE, 1.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    // Settings go in before apply_pause can start the source, so its first samples already have
    // the right gain and place.
    Impl::apply_settings(source, voice.settings);
    auto& v = impl_->voices[id] =
        Impl::Voice{source, voice.clip.get(), voice.paused, voice.settings.pitch <= 0};
    impl_->apply_pause(v);
    return true;
}

// An unknown id is ignored, as for a voice whose start failed. Raising the pitch from 0 clears
// stalled, and apply_pause then resumes the source.
void OpenalAudio::change(VoiceId id, const VoiceState& voice) {
    auto it = impl_->voices.find(id);
    if (it == impl_->voices.end()) return;
    impl_->bind();
    Impl::apply_settings(it->second.source, voice.settings);
    it->second.paused = voice.paused;
    it->second.stalled = voice.settings.pitch <= 0;
    impl_->apply_pause(it->second);
}

void OpenalAudio::stop(VoiceId id) {
    auto it = impl_->voices.find(id);
    if (it == impl_->voices.end()) return;
    impl_->bind();
    // OpenAL lets a source give up its buffer only when it is not playing or paused, so the stop
    // comes first. The map entry goes last because the steps before it still read it.
    alSourceStop(it->second.source);
    alSourcei(it->second.source, AL_BUFFER, 0);
    alDeleteSources(1, &it->second.source);
    impl_->release_buffer(it->second.clip);
    impl_->voices.erase(it);
}

void OpenalAudio::set_listener(const ListenerState& listener) {
    impl_->bind();
    alListenerf(AL_GAIN, listener.master_volume);
    alListener3f(AL_POSITION, al_x(listener.position), al_y(listener.position), al_z(listener.position));
    // An unrotated listener gives at (0, 0, -1) and up (0, 1, 0), OpenAL's own default
    // orientation.
    const Vec3 at = listener.rotation * Vec3(0, 0, 1);
    const Vec3 up = listener.rotation * Vec3(0, 1, 0);
    const ALfloat orientation[] = {al_x(at), al_y(at), al_z(at), al_x(up), al_y(up), al_z(up)};
    alListenerfv(AL_ORIENTATION, orientation);
    if (impl_->paused != listener.paused) {
        // Must be set before the loop, because apply_pause reads it.
        impl_->paused = listener.paused;
        for (const auto& [id, v] : impl_->voices) impl_->apply_pause(v);
    }
}

std::vector<VoiceId> OpenalAudio::advance(double real_dt, std::map<VoiceId, VoiceState>& voices) {
    impl_->bind();
    // Mixing comes before the queries below, so the states and cursors read there include this
    // step.
    if (impl_->render_samples) impl_->render(real_dt);
    impl_->drop_unused_buffers();
    std::vector<VoiceId> ended;
    for (auto& [id, voice] : voices) {
        auto it = impl_->voices.find(id);
        if (it == impl_->voices.end()) continue;
        ALint state = AL_STOPPED;
        ALint offset = 0;
        alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
        alGetSourcei(it->second.source, AL_SAMPLE_OFFSET, &offset);
        // An ended voice is only reported: its source and buffer count remain until stop(id), and
        // its cursor keeps the last value. Paused voices are not ended. An offset of 22050 at
        // 44100 Hz gives a cursor of 0.5 s.
        if (state == AL_STOPPED)
            ended.push_back(id);
        else
            voice.cursor = double(offset) / double(voice.clip->sample_rate);
    }
    return ended;
}

}  // namespace rf
