// The scene target: the cameras draw into it at the frame's render scale, then one full-screen pass
// puts it on the screen, stretched with bilinear filtering: through FXAA when the frame asks for
// anti-aliasing, else as it is.
#include <algorithm>
#include <cmath>

#include "platform/backend/desktop/gl_renderer_impl.h"
#include "platform/core/log.h"

namespace rf {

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

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    target_framebuffer = 0;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    const bool fxaa = frame.antialias;
    glUseProgram(fxaa ? fxaa_program : copy_program);
    const PostUniforms& u = fxaa ? fxaa_uniforms : copy_uniforms;
    glUniform1i(u.scene, 0);
    glUniform2f(u.texel, 1.0f / float(w), 1.0f / float(h));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene_color);
    glBindVertexArray(empty_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace rf
