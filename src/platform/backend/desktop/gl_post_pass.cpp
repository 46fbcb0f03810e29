// The scene target: the cameras draw into it at the frame's render scale, then a full-screen pass
// puts it on the screen, stretched with bilinear filtering: through FXAA when the frame asks for
// anti-aliasing (first into a target of the scene's size when it is stretched), else as it is.
#include <algorithm>
#include <cmath>

#include "platform/backend/desktop/gl_renderer_impl.h"
#include "platform/core/log.h"

namespace rf {

void GlRenderer::Impl::use_target(PictureTarget& t, int w, int h, bool depth, const char* name) {
    if (t.framebuffer && w == t.width && h == t.height) return;
    t.width = w;
    t.height = h;
    glDeleteFramebuffers(1, &t.framebuffer);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
    t.depth = 0;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    set_sampling(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (depth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log_error(str("renderer: the ", w, "x", h, " ", name, " cannot be drawn into"));
}

void GlRenderer::Impl::release(PictureTarget& t) {
    glDeleteFramebuffers(1, &t.framebuffer);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

void GlRenderer::Impl::draw_cameras(const RenderFrame& frame) {
    const float scale = std::clamp(frame.render_scale, 0.0f, 1.0f);
    const bool offscreen = !frame.cameras.empty() && (frame.antialias || scale < 1);
    int w = width, h = height;
    target_framebuffer = 0;
    if (offscreen) {
        w = std::max(1, int(std::lround(float(width) * scale)));
        h = std::max(1, int(std::lround(float(height) * scale)));
        use_target(scene, w, h, true, "scene target");
        target_framebuffer = scene.framebuffer;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target_framebuffer);
    glViewport(0, 0, w, h);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const CameraView& camera : frame.cameras) draw_camera(camera, frame.lighting, frame.time, w, h);
    if (!offscreen) return;

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(empty_vao);
    glActiveTexture(GL_TEXTURE0);
    GLuint picture = scene.color;
    // Smoothed at the scene's size, then stretched: FXAA's many reads per pixel would cost several
    // times over at the screen's size.
    if (frame.antialias && (w != width || h != height)) {
        use_target(smoothed, w, h, false, "smoothing target");
        glBindFramebuffer(GL_FRAMEBUFFER, smoothed.framebuffer);
        glViewport(0, 0, w, h);
        post(fxaa_program, fxaa_uniforms, scene.color, w, h);
        picture = smoothed.color;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    target_framebuffer = 0;
    glViewport(0, 0, width, height);
    const bool fxaa = frame.antialias && picture == scene.color;
    post(fxaa ? fxaa_program : copy_program, fxaa ? fxaa_uniforms : copy_uniforms, picture, w, h);
    glBindVertexArray(0);
}

void GlRenderer::Impl::post(GLuint program, const PostUniforms& u, GLuint texture, int w, int h) {
    glUseProgram(program);
    glUniform1i(u.scene, 0);
    glUniform2f(u.texel, 1.0f / float(w), 1.0f / float(h));
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace rf
