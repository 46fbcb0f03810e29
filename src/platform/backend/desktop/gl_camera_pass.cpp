// One camera's meshes: opaque ones front to back, then transparent ones blended back to front.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>

#include "platform/backend/desktop/gl_renderer_impl.h"

namespace rf {
namespace {
// Camera space is left-handed like the world: +z into the screen, +y up.
Mat4 view_projection(const CameraView& camera, float aspect) {
    Mat4 projection =
        glm::perspectiveLH_NO(glm::radians(camera.fov_degrees), aspect, camera.near_clip, camera.far_clip);
    // The conjugate undoes the rotation only for a unit quaternion.
    Mat4 view =
        glm::mat4_cast(glm::conjugate(camera.rotation)) * glm::translate(Mat4(1.0f), -camera.position);
    return projection * view;
}

float distance_to(const MeshDraw& draw, Vec3 eye) {
    return glm::length(Vec3(draw.model[3]) - eye);
}
}  // namespace

// Sets what one camera shares among all its draws. glUniform calls write to the program in use, so
// `use` calls glUseProgram first; the prepared flag then spares a repeat until draw_camera resets
// it.
void GlRenderer::Impl::prepare(MeshProgram& program, const CameraView& camera, const Lighting& lighting,
                               const Mat4& vp, const Mat4& shadow_matrix, float time) {
    const MeshUniforms& u = program.uniforms;
    glUniformMatrix4fv(u.view_projection, 1, GL_FALSE, glm::value_ptr(vp));
    Vec3 light = lighting_direction(lighting);
    glUniform3f(u.light_direction, light.x, light.y, light.z);
    glUniform3f(u.light_color, lighting.light_color.r, lighting.light_color.g, lighting.light_color.b);
    glUniform3f(u.ambient, lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
    glUniform3f(u.sky_fill, lighting.sky_fill.r, lighting.sky_fill.g, lighting.sky_fill.b);
    glUniform3f(u.ground_bounce, lighting.ground_bounce.r, lighting.ground_bounce.g,
                lighting.ground_bounce.b);
    glUniform3f(u.camera, camera.position.x, camera.position.y, camera.position.z);
    glUniform1i(u.fog, lighting.fog);
    glUniform3f(u.fog_color, lighting.fog_color.r, lighting.fog_color.g, lighting.fog_color.b);
    glUniform3f(u.zenith, camera.clear_color.r, camera.clear_color.g, camera.clear_color.b);
    // The clamp keeps the fog's start short of its end: with far_clip 1000, a fog_start of 1.2
    // gives the range 999 to 1000.
    glUniform2f(u.fog_range, camera.far_clip * std::clamp(lighting.fog_start, 0.0f, 0.999f), camera.far_clip);
    glUniform1f(u.haze, lighting.haze);
    glUniform1i(u.filmic, lighting.filmic);
    glUniform1f(u.time, time);
    glUniformMatrix4fv(u.shadow_matrix, 1, GL_FALSE, glm::value_ptr(shadow_matrix));
    // These units must match the ones draw_camera binds: 0 the material's texture, 1 the shadow
    // map, 2 the noise.
    glUniform1i(u.texture, 0);
    glUniform1i(u.shadow_map, 1);
    glUniform1i(u.noise, 2);
    program.prepared = true;
}

void GlRenderer::Impl::draw_camera(const CameraView& camera, const Lighting& lighting, float time, int w,
                                   int h) {
    GLint x = GLint(std::lround(camera.viewport.x * float(w))),
          y = GLint(std::lround(camera.viewport.y * float(h)));
    GLsizei vw = GLsizei(std::lround(camera.viewport.width * float(w)));
    GLsizei vh = GLsizei(std::lround(camera.viewport.height * float(h)));
    if (vw <= 0 || vh <= 0) return;
    const bool shadows = lighting.shadow_size > 0 && camera.sky;
    Mat4 shadow_matrix(1.0f);
    if (shadows) shadow_matrix = draw_shadow_map(camera, lighting);

    glViewport(x, y, vw, vh);
    glScissor(x, y, vw, vh);
    // glClear ignores the viewport but heeds the scissor box, so without this one camera would
    // wipe the others' parts of the target.
    glEnable(GL_SCISSOR_TEST);
    // A depth clear does nothing while depth writes are masked off.
    glDepthMask(GL_TRUE);
    glClearColor(camera.clear_color.r, camera.clear_color.g, camera.clear_color.b, 1);
    // Depth is cleared in either case, so a camera that keeps the colours draws over them without
    // being hidden by earlier depths.
    glClear(camera.clear ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    Mat4 vp = view_projection(camera, float(vw) / float(vh));

    // `use` compares draws by address, and a draw from an earlier camera or frame could have had
    // the same one, so both marks are dropped.
    for (MeshProgram& m : mesh_programs) {
        m.prepared = false;
        m.draw = nullptr;
    }
    // The shadow sampler needs a depth texture bound even when unused.
    if (!shadow_texture) use_shadow_target(1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow_texture);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, noise_texture);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, world_sampler);
    glBindSampler(2, world_sampler);

    reset_instance_attribute();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // front faces wind clockwise
    glCullFace(GL_BACK);

    const MeshProgram* current = nullptr;
    const float range = std::max(lighting.shadow_range, 1.0f);
    // A piece needs the shadow map where it may reach into it, the surf where it may reach the
    // waterline's band (as in the shader).
    const auto kind = [&](Vec3 centre, float radius, float low, float high) {
        int k = 0;
        if (shadows) {
            const Vec3 p = Vec3(shadow_matrix * Vec4(centre, 1));
            // Map coordinates run from 0 to 1, so 0.5 is the middle. With range 50 and radius 10
            // the margin is 0.5 + 10 / 100 = 0.6, and a centre at 1.05 still counts because its
            // sphere may reach back in.
            const float margin = 0.5f + radius / (2 * range);
            if (std::abs(p.x - 0.5f) < margin && std::abs(p.y - 0.5f) < margin) k |= 1;
        }
        if (low < 1.6f && high > -0.5f) k |= 2;
        return k;
    };
    // The callbacks below take only a kind and read the material from here, so draw_one sets it
    // before draw_elements runs.
    const MeshDraw* drawing = nullptr;
    const auto variant = [&](int k) {
        return mesh_variant(drawing->material, k & 1 ? lighting.shadow_taps : 0, k & 2);
    };
    const auto fresh = [&](int k) {
        // A variant has two flags, opaque then transparent: variant 5 uses 10 and 11.
        return !drawn_variants[size_t(variant(k) * 2 + drawing->material.transparent)];
    };
    const auto use = [&](int k) {
        const MeshDraw& draw = *drawing;
        drawn_variants[size_t(variant(k) * 2 + draw.material.transparent)] = true;
        MeshProgram& program = mesh_programs[size_t(variant(k))];
        if (&program != current) {
            glUseProgram(program.program);
            if (!program.prepared) prepare(program, camera, lighting, vp, shadow_matrix, time);
            current = &program;
        }
        // Uniforms stay with their program, so coming back to one that last served this draw needs
        // no upload.
        if (program.draw == &draw) return;
        program.draw = &draw;
        const MeshUniforms& u = program.uniforms;
        // The inverse transpose keeps normals at right angles to surfaces under uneven scale:
        // stretching x by 2 halves a normal's x.
        glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(draw.model)));
        glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(draw.model));
        glUniformMatrix3fv(u.normal_matrix, 1, GL_FALSE, glm::value_ptr(normal_matrix));
        const Color& c = draw.material.color;
        glUniform4f(u.color, c.r, c.g, c.b, draw.material.transparent ? c.a : 1.0f);
        glUniform1f(u.specular, draw.material.specular);
    };
    const Pieces pieces{kind, use, fresh};
    auto draw_one = [&](const Placed& placed) {
        drawing = placed.draw;
        glBindTexture(GL_TEXTURE_2D, texture_for(placed.draw->material.texture));
        draw_elements(placed, vp, camera.position, &pieces);
    };

    glDisable(GL_BLEND);
    std::vector<Placed>& opaque = opaque_draws;
    std::vector<Placed>& transparent = transparent_draws;
    opaque.clear();
    transparent.clear();
    for (const MeshDraw& draw : camera.draws) {
        // Placed points into camera.draws, which must not change until the last draw_one.
        if (const std::optional<Placed> p = place(draw, vp))
            (draw.material.transparent ? transparent : opaque).push_back(*p);
    }
    // Nearest first, so the depth test spares the pixels of what lies behind (the ground under the
    // aircraft and the props) their shading; what the camera stands inside of (the ground) last.
    const auto nearest = [&](const Placed& p) {
        // Without a sphere, as for instanced draws given no bounds, the draw's origin stands in.
        if (p.radius <= 0) return distance_to(*p.draw, camera.position);
        // A sphere 30 away with radius 10 gives 20; with radius 40 it gives -10, so the eye is
        // inside and the draw sorts last.
        const float gap = glm::length(p.centre - camera.position) - p.radius;
        return gap > 0 ? gap : std::numeric_limits<float>::max();
    };
    std::stable_sort(opaque.begin(), opaque.end(),
                     [&](const Placed& a, const Placed& b) { return nearest(a) < nearest(b); });
    for (const Placed& p : opaque) draw_one(p);
    // The sky after the opaque meshes: only the pixels they left uncovered pay for it.
    if (camera.sky && camera.clear) {
        draw_sky(camera, vp, lighting, time);
        // Forgetting the program makes the next `use` call glUseProgram again after the sky pass;
        // uniforms already prepared remain.
        current = nullptr;
        glEnable(GL_CULL_FACE);
    }
    if (!transparent.empty()) {
        // Blending mixes with the colours already there, so the farthest must come first; the
        // stable sort keeps submission order on ties.
        std::stable_sort(transparent.begin(), transparent.end(), [&](const Placed& a, const Placed& b) {
            return distance_to(*a.draw, camera.position) > distance_to(*b.draw, camera.position);
        });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);  // see-through surfaces do not hide what is drawn after them
        for (const Placed& p : transparent) draw_one(p);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    if (!camera.ribbons.empty()) draw_ribbons(camera, vp, lighting);
    // A bound sampler object overrides the texture's own filtering, and the overlay also draws
    // from unit 0.
    glBindSampler(0, 0);
    glBindSampler(2, 0);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace rf
