// The sky: a gradient from the fog colour at the horizon to the clear colour at the zenith, the sun
// and its glow, and a drifting cloud layer.
#include <cmath>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/backend/desktop/gl_renderer_impl.h"

namespace rf {
namespace {
constexpr int k_cloud_size = 256;

// A well-mixed hash (murmur's finaliser) of the wrapped lattice point to 0..1: a weaker mix shows lines.
float lattice(int x, int y, int period) {
    uint32_t h = uint32_t((x % period + period) % period) * 0x8DA6B343u +
                 uint32_t((y % period + period) % period) * 0xD8163841u + uint32_t(period) * 0xCB1AB31Fu;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return float(h & 0xFFFFu) / 65535.0f;
}

// Value noise that wraps every `period` cells.
float tiled_noise(float x, float y, int period) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    const float tx = (x - fx) * (x - fx) * (3 - 2 * (x - fx)), ty = (y - fy) * (y - fy) * (3 - 2 * (y - fy));
    const float a = lattice(ix, iy, period), b = lattice(ix + 1, iy, period);
    const float c = lattice(ix, iy + 1, period), d = lattice(ix + 1, iy + 1, period);
    return a + (b - a) * tx + (c - a + (d - c - b + a) * tx) * ty;
}
}  // namespace

// Four octaves of wrapping noise: one texture fetch where a shader would add up octaves per pixel.
GLuint make_noise_texture() {
    std::vector<uint8_t> texels(size_t(k_cloud_size) * k_cloud_size);
    for (int y = 0; y < k_cloud_size; ++y)
        for (int x = 0; x < k_cloud_size; ++x) {
            float sum = 0, amplitude = 0.5f;
            for (int octave = 0, period = 8; octave < 4; ++octave, period *= 2, amplitude *= 0.5f) {
                const float scale = float(period) / float(k_cloud_size);
                sum += amplitude * tiled_noise(float(x) * scale, float(y) * scale, period);
            }
            texels[size_t(y) * k_cloud_size + size_t(x)] =
                uint8_t(std::lround(std::min(sum / 0.9375f, 1.0f) * 255));
        }
    return upload_texture(k_cloud_size, k_cloud_size, GL_R8, GL_RED, texels.data());
}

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
    glUniform1i(u.clouds_texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, noise_texture);
    // At the far plane: drawn where the depth buffer still holds its clear value.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(empty_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

}  // namespace rf
