// SDL2 is opened when the game first asks for a window, a game pad or a dialog, not at program
// start: these definitions stand in for the library's functions the back end calls and forward to
// the library's own. A function the back end starts to call needs its line here (the link says so).
#include <SDL.h>

#include <string>

#include "platform/core/shared_library.h"

namespace {
// Lets code written against SDL.h call SDL without being linked to it. A call lands in the
// definition of the same name here, which hands its arguments to the library object that sdl()
// builds on first use and shares between them. The definitions keep no state of their own and
// leave results and null pointers to the callers. SDL_GetError alone looks up its symbol by hand,
// because it must still answer when the library did not load.
rf::SharedLibrary& sdl() {
    static rf::SharedLibrary library("libSDL2-2.0.so.0");
    return library;
}
}  // namespace

// Takes the function's name and then its arguments; being variadic, it also serves functions that
// have none.
#define RF_FORWARD(...) RF_FORWARD_TO(sdl(), __VA_ARGS__)

extern "C" {

// Without the library this is the one answer that explains the failures of the others.
const char* SDL_GetError(void) {
    // The pointer type comes from the header's declaration, so it cannot drift from it, and the
    // static keeps the lookup to one time.
    static const auto fn = reinterpret_cast<decltype(&SDL_GetError)>(sdl().symbol("SDL_GetError"));
    if (fn) return fn();
    // Static because the caller gets a bare pointer into this string and does not free it.
    static const std::string why = sdl().error();
    return why.c_str();
}
// Parameters have to match SDL.h exactly: with C linkage a different list is a conflicting
// declaration, not an overload.
SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    return RF_FORWARD(SDL_CreateWindow, title, x, y, w, h, flags);
}
void SDL_DestroyWindow(SDL_Window* window) {
    // C++ allows returning a void expression, so void functions use the same form as the others.
    return RF_FORWARD(SDL_DestroyWindow, window);
}
SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) {
    return RF_FORWARD(SDL_GL_CreateContext, window);
}
void SDL_GL_DeleteContext(SDL_GLContext context) {
    return RF_FORWARD(SDL_GL_DeleteContext, context);
}
// Window::width() and height() each pass null for the side they do not want.
void SDL_GL_GetDrawableSize(SDL_Window* window, int* w, int* h) {
    return RF_FORWARD(SDL_GL_GetDrawableSize, window, w, h);
}
int SDL_GL_MakeCurrent(SDL_Window* window, SDL_GLContext context) {
    return RF_FORWARD(SDL_GL_MakeCurrent, window, context);
}
void SDL_GL_ResetAttributes(void) {
    return RF_FORWARD(SDL_GL_ResetAttributes);
}
int SDL_GL_SetAttribute(SDL_GLattr attr, int value) {
    return RF_FORWARD(SDL_GL_SetAttribute, attr, value);
}
int SDL_GL_SetSwapInterval(int interval) {
    return RF_FORWARD(SDL_GL_SetSwapInterval, interval);
}
void SDL_GL_SwapWindow(SDL_Window* window) {
    return RF_FORWARD(SDL_GL_SwapWindow, window);
}
void SDL_GameControllerClose(SDL_GameController* gamecontroller) {
    return RF_FORWARD(SDL_GameControllerClose, gamecontroller);
}
// Can return null for an axis SDL does not know; SdlInput::handle checks before using the name.
const char* SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis axis) {
    return RF_FORWARD(SDL_GameControllerGetStringForAxis, axis);
}
const char* SDL_GameControllerGetStringForButton(SDL_GameControllerButton button) {
    return RF_FORWARD(SDL_GameControllerGetStringForButton, button);
}
SDL_GameController* SDL_GameControllerOpen(int joystick_index) {
    return RF_FORWARD(SDL_GameControllerOpen, joystick_index);
}
int SDL_GameControllerRumble(SDL_GameController* gamecontroller, Uint16 low_frequency_rumble,
                             Uint16 high_frequency_rumble, Uint32 duration_ms) {
    return RF_FORWARD(SDL_GameControllerRumble, gamecontroller, low_frequency_rumble, high_frequency_rumble,
                      duration_ms);
}
// Null until video has started, so callers ask only after SDL_InitSubSystem succeeded.
const char* SDL_GetCurrentVideoDriver(void) {
    return RF_FORWARD(SDL_GetCurrentVideoDriver);
}
int SDL_GetDisplayDPI(int displayIndex, float* ddpi, float* hdpi, float* vdpi) {
    return RF_FORWARD(SDL_GetDisplayDPI, displayIndex, ddpi, hdpi, vdpi);
}
const char* SDL_GetKeyName(SDL_Keycode key) {
    return RF_FORWARD(SDL_GetKeyName, key);
}
int SDL_GetWindowDisplayIndex(SDL_Window* window) {
    return RF_FORWARD(SDL_GetWindowDisplayIndex, window);
}
Uint32 SDL_GetWindowFlags(SDL_Window* window) {
    return RF_FORWARD(SDL_GetWindowFlags, window);
}
void SDL_GetWindowSize(SDL_Window* window, int* w, int* h) {
    return RF_FORWARD(SDL_GetWindowSize, window, w, h);
}
// Returns 0 on success. SDL counts starts per subsystem, so a successful one needs its own
// SDL_QuitSubSystem.
int SDL_InitSubSystem(Uint32 flags) {
    return RF_FORWARD(SDL_InitSubSystem, flags);
}
SDL_bool SDL_IsGameController(int joystick_index) {
    return RF_FORWARD(SDL_IsGameController, joystick_index);
}
SDL_JoystickID SDL_JoystickGetDeviceInstanceID(int device_index) {
    return RF_FORWARD(SDL_JoystickGetDeviceInstanceID, device_index);
}
int SDL_NumJoysticks(void) {
    return RF_FORWARD(SDL_NumJoysticks);
}
int SDL_NumSensors(void) {
    return RF_FORWARD(SDL_NumSensors);
}
int SDL_PollEvent(SDL_Event* event) {
    return RF_FORWARD(SDL_PollEvent, event);
}
void SDL_QuitSubSystem(Uint32 flags) {
    return RF_FORWARD(SDL_QuitSubSystem, flags);
}
void SDL_SensorClose(SDL_Sensor* sensor) {
    return RF_FORWARD(SDL_SensorClose, sensor);
}
SDL_SensorType SDL_SensorGetDeviceType(int device_index) {
    return RF_FORWARD(SDL_SensorGetDeviceType, device_index);
}
// This id, not the device index, arrives in sensor events, so it is what add_accelerometer is
// given.
SDL_SensorID SDL_SensorGetInstanceID(SDL_Sensor* sensor) {
    return RF_FORWARD(SDL_SensorGetInstanceID, sensor);
}
SDL_Sensor* SDL_SensorOpen(int device_index) {
    return RF_FORWARD(SDL_SensorOpen, device_index);
}
// The caller owns the returned buffer and gives it back through SDL_free below, so that the
// library's own allocator releases it.
char* SDL_GetClipboardText(void) {
    return RF_FORWARD(SDL_GetClipboardText);
}
SDL_bool SDL_HasClipboardText(void) {
    return RF_FORWARD(SDL_HasClipboardText);
}
void SDL_free(void* mem) {
    return RF_FORWARD(SDL_free, mem);
}
int SDL_SetClipboardText(const char* text) {
    return RF_FORWARD(SDL_SetClipboardText, text);
}
// The video driver hint works only if set before video starts, which is why Window's constructor
// sets it first.
SDL_bool SDL_SetHint(const char* name, const char* value) {
    return RF_FORWARD(SDL_SetHint, name, value);
}
int SDL_SetWindowFullscreen(SDL_Window* window, Uint32 flags) {
    return RF_FORWARD(SDL_SetWindowFullscreen, window, flags);
}
// Sizes are window units, not drawable pixels; Window::resize reads both sizes again afterwards.
void SDL_SetWindowSize(SDL_Window* window, int w, int h) {
    return RF_FORWARD(SDL_SetWindowSize, window, w, h);
}
int SDL_ShowMessageBox(const SDL_MessageBoxData* messageboxdata, int* buttonid) {
    return RF_FORWARD(SDL_ShowMessageBox, messageboxdata, buttonid);
}
}  // extern "C"
