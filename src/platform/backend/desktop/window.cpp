// SDL2 window and GL context set-up, event pump, fullscreen toggle.
#include "platform/backend/desktop/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend/desktop/sdl_input.h"
#include "platform/core/log.h"

namespace rf {
namespace {
bool has_env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

bool display_or_driver_named() {
    return has_env("DISPLAY") || has_env("WAYLAND_DISPLAY") || has_env("SDL_VIDEODRIVER");
}

// Left unset without a display, SDL tries Wayland first and prints an error. A hint, unlike the
// environment, leaves desktop_display_available() answering for the real display.
void choose_video_driver() {
    if (!display_or_driver_named()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
}

std::runtime_error sdl_failure(const char* what) {
    return std::runtime_error(str("window: ", what, ": ", SDL_GetError()));
}
}  // namespace

bool desktop_display_available() {
    // A driver the user chose is taken as meant; otherwise only a real display counts.
    if (!display_or_driver_named()) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    std::string driver = SDL_GetCurrentVideoDriver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // When no display answers, SDL falls back to its offscreen driver: that is no display.
    return has_env("SDL_VIDEODRIVER") || (driver != "offscreen" && driver != "dummy");
}

struct Window::Impl {
    explicit Impl(InputSink& sink) : input(sink) {}
    SdlInput input;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::vector<SDL_Sensor*> sensors;
    bool sensors_started = false;
    bool pads_started = false;

    void update_size() {
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &pw, &ph);
        input.resize(ww, wh, pw, ph);
    }

    void open_accelerometers() {
        sensors_started = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
        if (!sensors_started) return;
        for (int i = 0; i < SDL_NumSensors(); ++i) {
            if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
            if (SDL_Sensor* s = SDL_SensorOpen(i)) {
                sensors.push_back(s);
                input.add_accelerometer(SDL_SensorGetInstanceID(s));
            }
        }
    }

    void open_pads() {
        pads_started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (pads_started) input.open_pads();
    }
    bool open(const WindowOptions& options, bool es, std::string& error);

    void close() {
        input.close_pads();
        if (pads_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        for (SDL_Sensor* s : sensors) SDL_SensorClose(s);
        if (sensors_started) SDL_QuitSubSystem(SDL_INIT_SENSOR);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// Opens the window with a context of the asked kind; on failure leaves nothing open and the reason
// in `error`. The window is made anew for each kind: SDL picks the GL library and the pixel format
// when it creates the window.
bool Window::Impl::open(const WindowOptions& options, bool es, std::string& error) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.width, options.height, flags);
    if (!window) {
        error = str("cannot open a window: ", SDL_GetError());
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context || SDL_GL_MakeCurrent(window, context) != 0) {
        error =
            str("cannot create an ", es ? "OpenGL ES 3.0" : "OpenGL 3.3 core", " context: ", SDL_GetError());
        if (context) SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        context = nullptr;
        window = nullptr;
        return false;
    }
    return true;
}

Window::Window(InputSink& input, const WindowOptions& options) : impl_(std::make_unique<Impl>(input)) {
    choose_video_driver();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw sdl_failure("cannot start SDL video");
    std::string error;
    if (options.gles || !impl_->open(options, false, error)) {
        if (!options.gles) log_info(str("window: ", error, "; trying OpenGL ES 3.0"));
        std::string es_error;
        if (!impl_->open(options, true, es_error)) {
            impl_->close();
            throw std::runtime_error(str("window: ", options.gles ? es_error : error + "; " + es_error));
        }
    }
    // Vsync is a wish: some drivers (Xvfb, offscreen) refuse it.
    SDL_GL_SetSwapInterval(1);
    impl_->update_size();
    impl_->open_accelerometers();
    impl_->open_pads();
    log_info(str("window: ", SDL_GetCurrentVideoDriver(), ", ", width(), "x", height(), ", ",
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)), ", ",
                 reinterpret_cast<const char*>(glGetString(GL_VERSION))));
}

Window::~Window() {
    impl_->close();
}

bool Window::poll_events() {
    bool keep_running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) keep_running = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) impl_->update_size();
        if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11)
            set_fullscreen(!fullscreen());
        impl_->input.handle(e);
    }
    return keep_running;
}

void Window::rumble(float strength, double seconds) {
    impl_->input.rumble(strength, Uint32(std::clamp(seconds, 0.0, 10.0) * 1000));
}

void Window::present() {
    SDL_GL_SwapWindow(impl_->window);
}

int Window::width() const {
    int w = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, nullptr);
    return w;
}

int Window::height() const {
    int h = 0;
    SDL_GL_GetDrawableSize(impl_->window, nullptr, &h);
    return h;
}

float Window::dots_per_mm() const {
    float dpi = 0;
    const int display = SDL_GetWindowDisplayIndex(impl_->window);
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || !(dpi > 0)) return 0;
    // SDL's dots are window units; the drawable has more pixels on a high-DPI screen.
    int window_width = 0;
    SDL_GetWindowSize(impl_->window, &window_width, nullptr);
    return dpi / 25.4f * float(width()) / float(std::max(window_width, 1));
}

bool Window::fullscreen() const {
    return SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN;
}

void Window::set_fullscreen(bool on) {
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log_warning(str("window: cannot switch fullscreen ", on ? "on" : "off", ": ", SDL_GetError()));
    impl_->update_size();
}

void Window::resize(int w, int h) {
    SDL_SetWindowSize(impl_->window, w, h);
    impl_->update_size();
}

}  // namespace rf
