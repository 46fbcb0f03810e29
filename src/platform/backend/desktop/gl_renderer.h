// Draws a RenderFrame with OpenGL 3.3 core into the current context's default framebuffer.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/render_frame.h"

namespace rf {

class GlRenderer {
  public:
    // Needs a current GL 3.3 core context (a Window), and must go before it. Throws std::runtime_error
    // when the shaders fail.
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Cameras in order (opaque meshes, then transparent ones back to front), then the overlay in order.
    void render(const RenderFrame& frame);
    // Readies a frame that names meshes or images the renderer holds no GPU copy of yet (a new scene's
    // first frame): uploads every one it names, in view or not, and draws the frame once, its cameras'
    // views shrunk, into the back buffer that the next render draws over, and waits for it, so that
    // the driver builds every state the frame's draws use before the frame is shown. Returns whether
    // it did; false when the renderer held it all.
    bool warm_up(const RenderFrame& frame);
    // Waits until everything drawn so far is on the screen's buffer (for measuring frame times).
    void finish();
    // The pixels of the last frame, row 0 at the top.
    Image read_pixels() const;
    // The driver's name for the GPU ("llvmpipe (LLVM 15.0.6, 256 bits)").
    std::string gpu_name() const;
    // GPU copies held, for checking the caches.
    size_t cached_meshes() const;
    size_t cached_textures() const;
    // Mesh triangles the last render sent to the driver, shadow pass included (what it culled is not).
    int64_t last_frame_triangles() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Reads back the last frame and writes it as PNG; false (with a logged reason) when it cannot.
bool save_screenshot(const GlRenderer& renderer, const std::string& path);

}  // namespace rf
