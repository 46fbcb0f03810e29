// The sun's shadow map: the depth of every opaque lit mesh but the ground and the sea seen along the
// light, over a square around what the camera looks at.
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/backend/desktop/gl_renderer_impl.h"
#include "platform/core/log.h"

namespace rf {
namespace {
constexpr float k_depth = 800;  // world units covered along the light

}  // namespace

void GlRenderer::Impl::use_shadow_target(int size) {
    if (shadow_texture && size == shadow_size) return;
    shadow_size = size;
    GLuint& texture = shadow_texture;
    GLuint& framebuffer = shadow_framebuffer;
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    set_sampling(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    // glDrawBuffers: OpenGL ES 3.0 has no glDrawBuffer.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log_error(str("renderer: the ", size, "x", size, " shadow map cannot be drawn into"));
    glBindFramebuffer(GL_FRAMEBUFFER, target_framebuffer);
}

Vec3 lighting_direction(const Lighting& lighting) {
    return glm::length(lighting.light_direction) > 0 ? glm::normalize(lighting.light_direction)
                                                     : Vec3(0, -1, 0);
}

Mat4 GlRenderer::Impl::draw_shadow_map(const CameraView& camera, const Lighting& lighting) {
    use_shadow_target(lighting.shadow_size);
    const Vec3 light = lighting_direction(lighting);
    const float range = std::max(lighting.shadow_range, 1.0f);
    // Centred a little ahead of the camera, where the aircraft and the ground under it are.
    Vec3 focus = camera.position + camera.rotation * Vec3(0, 0, range * 0.5f);
    const Vec3 up = std::abs(light.y) > 0.99f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    Mat4 view = glm::lookAtLH(Vec3(0), light, up);
    // Whole texels in light space, so the shadows do not crawl as the camera moves.
    const float texel = 2 * range / float(shadow_size);
    Vec3 centre = Vec3(view * Vec4(focus, 1));
    centre = Vec3(std::floor(centre.x / texel) * texel, std::floor(centre.y / texel) * texel, centre.z);
    Mat4 projection = glm::orthoLH_NO(centre.x - range, centre.x + range, centre.y - range, centre.y + range,
                                      centre.z - k_depth * 0.5f, centre.z + k_depth * 0.5f);
    Mat4 light_vp = projection * view;

    glBindFramebuffer(GL_FRAMEBUFFER, shadow_framebuffer);
    glViewport(0, 0, shadow_size, shadow_size);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // thin parts (wings, fins) cast from either side
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(shadow_program);
    reset_instance_attribute();
    glUniformMatrix4fv(shadow_uniforms.view_projection, 1, GL_FALSE, glm::value_ptr(light_vp));
    for (const MeshDraw& draw : camera.draws) {
        // The ground only receives: casting, it would fill the whole map every frame for the little
        // self-shadowing of gentle hills.
        if (!draw.mesh || draw.material.transparent || !draw.material.lit ||
            draw.material.surface != Surface::standard)
            continue;
        const std::optional<Placed> p = place(draw, light_vp);
        if (!p) continue;
        glUniformMatrix4fv(shadow_uniforms.model, 1, GL_FALSE, glm::value_ptr(draw.model));
        draw_elements(*p, light_vp, camera.position);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, target_framebuffer);
    // -1..1 to 0..1 on every axis.
    Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    return bias * light_vp;
}

}  // namespace rf
