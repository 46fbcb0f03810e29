// The scene target: the cameras draw into it at the frame's render scale, then a full-screen pass
// puts it on the screen, stretched with bilinear filtering: through FXAA when the frame asks for
// anti-aliasing (first into a target of the scene's size when it is stretched), else as it is.
#include <algorithm>
#include <cmath>

#include "platform/backend/desktop/gl_renderer_impl.h"
#include "platform/core/log.h"

namespace rf {

void GlRenderer::Impl::use_smooth_target(int w, int h) {
    if (smooth_framebuffer && w == smooth_width && h == smooth_height) return;
    smooth_width = w;
    smooth_height = h;
    glDeleteFramebuffers(1, &smooth_framebuffer);
    glDeleteTextures(1, &smooth_color);
    glGenTextures(1, &smooth_color);
    glBindTexture(GL_TEXTURE_2D, smooth_color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    set_sampling(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &smooth_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, smooth_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, smooth_color, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log_error(str("renderer: the ", w, "x", h, " smoothing target cannot be drawn into"));
}

void GlRenderer::Impl::use_scene_target(int w, int h) {
    if (scene_framebuffer && w == scene_width && h == scene_height) return;
    scene_width = w;
    scene_height = h;
    glDeleteFramebuffers(1, &scene_framebuffer);
    glDeleteTextures(1, &scene_color);
    glDeleteRenderbuffers(1, &scene_depth);
    glGenTextures(1, &scene_color);
    glBindTexture(GL_TEXTURE_2D, scene_color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    set_sampling(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &scene_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, scene_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &scene_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scene_color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene_depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log_error(str("renderer: the ", w, "x", h, " scene target cannot be drawn into"));
}

void GlRenderer::Impl::draw_cameras(const RenderFrame& frame) {
    const float scale = std::clamp(frame.render_scale, 0.0f, 1.0f);
    const bool offscreen = !frame.cameras.empty() && (frame.antialias || scale < 1);
    int w = width, h = height;
    target_framebuffer = 0;
    if (offscreen) {
        w = std::max(1, int(std::lround(float(width) * scale)));
        h = std::max(1, int(std::lround(float(height) * scale)));
        use_scene_target(w, h);
        target_framebuffer = scene_framebuffer;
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
    GLuint picture = scene_color;
    // Smoothed at the scene's size, then stretched: FXAA's many reads per pixel would cost several
    // times over at the screen's size.
    if (frame.antialias && (w != width || h != height)) {
        use_smooth_target(w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, smooth_framebuffer);
        glViewport(0, 0, w, h);
        post(fxaa_program, fxaa_uniforms, scene_color, w, h);
        picture = smooth_color;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    target_framebuffer = 0;
    glViewport(0, 0, width, height);
    const bool fxaa = frame.antialias && picture == scene_color;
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
