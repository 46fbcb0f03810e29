// The sky: a gradient from the fog colour at the horizon to the clear colour at the zenith, the sun
// and its glow, and a drifting cloud layer.
#include <glm/gtc/type_ptr.hpp>

#include "platform/backend/desktop/gl_renderer_impl.h"

namespace rf {

void GlRenderer::Impl::draw_sky(const CameraView& camera, const Mat4& view_projection,
                                const Lighting& lighting, float time) {
    const SkyUniforms& u = sky_uniforms;
    glUseProgram(sky_program);
    Mat4 inverse = glm::inverse(view_projection);
    glUniformMatrix4fv(u.inverse_view_projection, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3f(u.camera, camera.position.x, camera.position.y, camera.position.z);
    Vec3 light = lighting_direction(lighting);
    glUniform3f(u.light_direction, light.x, light.y, light.z);
    glUniform3f(u.light_color, lighting.light_color.r, lighting.light_color.g, lighting.light_color.b);
    glUniform3f(u.fog_color, lighting.fog_color.r, lighting.fog_color.g, lighting.fog_color.b);
    glUniform3f(u.zenith, camera.clear_color.r, camera.clear_color.g, camera.clear_color.b);
    glUniform1i(u.filmic, lighting.filmic);
    glUniform1i(u.clouds, lighting.clouds);
    glUniform1f(u.time, time);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(empty_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

}  // namespace rf
