// The game in a window: the SDL window and OpenGL renderer around the engine's frame loop, and
// off-screen screenshots made by the same renderer.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace rf {

class Engine;
struct RenderFrame;

struct DesktopOptions {
    int width = 1280, height = 720;
    bool hidden = false;
    // Steps the engine for a window frame of real_dt seconds (empty: engine.step_frame(real_dt));
    // the replay viewer steps recorded frames instead.
    std::function<void(double real_dt)> step;
    // Adds to each frame's picture before it is drawn.
    std::function<void(RenderFrame&)> decorate;
    bool gles = false;  // OpenGL ES 3.0 even where desktop OpenGL is there
};

// The game in one window: each frame polls SDL's events into the engine's input, steps the engine
// and presents what it drew. run_desktop paces it; tests drive it frame by frame.
class DesktopSession {
  public:
    // Throws std::runtime_error when no window or GL context can be made.
    DesktopSession(Engine& engine, const DesktopOptions& options);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;
    // False once the player closed the window.
    bool frame(double dt);
    // How long the last frame spent readying a new scene's first picture before showing it: loading
    // time, not game time.
    std::chrono::steady_clock::duration warm_up_time() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Whether a window can be opened here.
bool desktop_available();
// Runs frames in a window until the player closes it or the game quits. Returns the exit code.
int run_desktop(Engine& engine, const DesktopOptions& options);
// Drives `frames` frames of 1/60 s through the real renderer off screen and writes the last one to
// a PNG file. False (with a logged line) on failure.
bool render_screenshot(Engine& engine, const std::string& path, int frames, const DesktopOptions& options);

}  // namespace rf
