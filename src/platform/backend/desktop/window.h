// The desktop window: SDL2 with an OpenGL 3.3 core context, or OpenGL ES 3.0 when asked or when
// desktop GL is not there; resizable, F11 toggles fullscreen.
#pragma once
#include <memory>
#include <string>

#include "platform/services/input_sink.h"

namespace rf {

struct WindowOptions {
    std::string title = "Ringflight";
    int width = 1280, height = 720;  // SDL window units (pixels unless the screen is high-DPI)
    bool hidden = false;             // for tests and benchmarks
    bool gles = false;               // OpenGL ES 3.0 even where OpenGL 3.3 core is available
};

// Whether a visible window can be opened: a display is reachable and SDL's video starts on it.
bool desktop_display_available();

class Window {
  public:
    // Throws std::runtime_error with SDL's reason when no window or context of either kind can be made.
    // With no display at all it uses SDL's offscreen driver, so rendering still works.
    Window(InputSink& input, const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Delivers pending events to the input sink; false once the user asked to close the window.
    bool poll_events();
    // Shows the frame drawn since the last call.
    void present();
    // Rumbles the game pads that can, at 0..1 for that many seconds.
    void rumble(float strength, double seconds);
    // Drawable size in pixels.
    int width() const;
    int height() const;
    // Drawable pixels per millimetre on the display the window is on; 0 when SDL knows no density.
    float dots_per_mm() const;
    bool fullscreen() const;
    void set_fullscreen(bool on);
    // Resizes the window (in SDL window units).
    void resize(int width, int height);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rf
