// OpenAL is opened when the game first opens a sound device, not at program start: these
// definitions stand in for the library's functions the back end calls and forward to the library's
// own. A function the back end starts to call needs its line here (the link says so).
#include <AL/al.h>
#include <AL/alc.h>

#include "platform/core/shared_library.h"

namespace {
// A function-local static is built on the first forwarded call and shared by all later ones; C++
// makes that first construction safe between threads.
rf::SharedLibrary& openal() {
    static rf::SharedLibrary library("libopenal.so.1");
    return library;
}
}  // namespace

// The first argument names the function and the rest are its arguments, passed on in order.
#define RF_FORWARD(...) RF_FORWARD_TO(openal(), __VA_ARGS__)

extern "C" {

// Signatures here must match the AL headers, whose C names the back end links against. Returning a
// void expression is valid C++, so void functions can use the same form as those with a result.
void alBufferData(ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei freq) {
    return RF_FORWARD(alBufferData, buffer, format, data, size, freq);
}
void alDeleteBuffers(ALsizei n, const ALuint* buffers) {
    return RF_FORWARD(alDeleteBuffers, n, buffers);
}
void alDeleteSources(ALsizei n, const ALuint* sources) {
    return RF_FORWARD(alDeleteSources, n, sources);
}
void alDistanceModel(ALenum distanceModel) {
    return RF_FORWARD(alDistanceModel, distanceModel);
}
void alGenBuffers(ALsizei n, ALuint* buffers) {
    return RF_FORWARD(alGenBuffers, n, buffers);
}
void alGenSources(ALsizei n, ALuint* sources) {
    return RF_FORWARD(alGenSources, n, sources);
}
// The error state belongs to the library, so this reads and clears what the forwarded calls left
// there.
ALenum alGetError(void) {
    return RF_FORWARD(alGetError);
}
void alGetSourcei(ALuint source, ALenum param, ALint* value) {
    return RF_FORWARD(alGetSourcei, source, param, value);
}
void alListener3f(ALenum param, ALfloat value1, ALfloat value2, ALfloat value3) {
    return RF_FORWARD(alListener3f, param, value1, value2, value3);
}
void alListenerf(ALenum param, ALfloat value) {
    return RF_FORWARD(alListenerf, param, value);
}
void alListenerfv(ALenum param, const ALfloat* values) {
    return RF_FORWARD(alListenerfv, param, values);
}
void alSource3f(ALuint source, ALenum param, ALfloat value1, ALfloat value2, ALfloat value3) {
    return RF_FORWARD(alSource3f, source, param, value1, value2, value3);
}
void alSourcePause(ALuint source) {
    return RF_FORWARD(alSourcePause, source);
}
void alSourcePlay(ALuint source) {
    return RF_FORWARD(alSourcePlay, source);
}
void alSourceStop(ALuint source) {
    return RF_FORWARD(alSourceStop, source);
}
void alSourcef(ALuint source, ALenum param, ALfloat value) {
    return RF_FORWARD(alSourcef, source, param, value);
}
void alSourcei(ALuint source, ALenum param, ALint value) {
    return RF_FORWARD(alSourcei, source, param, value);
}
ALCboolean alcCloseDevice(ALCdevice* device) {
    return RF_FORWARD(alcCloseDevice, device);
}
ALCcontext* alcCreateContext(ALCdevice* device, const ALCint* attrlist) {
    return RF_FORWARD(alcCreateContext, device, attrlist);
}
void alcDestroyContext(ALCcontext* context) {
    return RF_FORWARD(alcDestroyContext, context);
}
// Pointers returned here are the library's own, so calls made through them do not pass through
// this file. That is why alcLoopbackOpenDeviceSOFT and alcRenderSamplesSOFT, which the back end
// looks up by name, need no definition here.
void* alcGetProcAddress(ALCdevice* device, const ALCchar* funcname) {
    return RF_FORWARD(alcGetProcAddress, device, funcname);
}
// This is the first OpenAL call open_loopback makes, so the library object may be built here.
ALCboolean alcIsExtensionPresent(ALCdevice* device, const ALCchar* extname) {
    return RF_FORWARD(alcIsExtensionPresent, device, extname);
}
ALCboolean alcMakeContextCurrent(ALCcontext* context) {
    return RF_FORWARD(alcMakeContextCurrent, context);
}
// open_output starts here instead; a null name is passed on and asks OpenAL for its default
// device.
ALCdevice* alcOpenDevice(const ALCchar* devicename) {
    return RF_FORWARD(alcOpenDevice, devicename);
}
}  // extern "C"
