// Ribbons: strips through points turned to face the camera, built on the CPU each frame into one
// streamed buffer; soft across their width, fading into the fog with distance.
#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "platform/backend/desktop/gl_program.h"
#include "platform/backend/desktop/gl_renderer_impl.h"

namespace rf {
namespace {

// Gathers the camera's ribbons into one CPU list of world-space triangles, uploads it once and
// draws it in at most two calls, one per blend mode. make_ribbon_program must run first, since
// draw_ribbons uses the program, vertex array and buffer it creates. Both groups share the buffer,
// so the vertex count of the first is also the start of the second.
constexpr const char* k_ribbon_vertex_shader = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in float a_across;  // -1 at one edge, 1 at the other
uniform mat4 u_view_projection;
uniform bool u_fog;
uniform vec2 u_fog_range;  // start and end distance
out vec4 v_color;
out float v_across;
void main() {
    gl_Position = u_view_projection * vec4(a_position, 1.0);
    v_color = a_color;
    v_across = a_across;
    if (u_fog) v_color.a *= 1.0 - clamp((gl_Position.w - u_fog_range.x) / (u_fog_range.y - u_fog_range.x), 0.0, 1.0);
}
)";

// Opacity falls with the square of the distance from the centre line: full at 0, 0.75 halfway out,
// nothing at either edge.
constexpr const char* k_ribbon_fragment_shader = R"(#version 330 core
in vec4 v_color;
in float v_across;
out vec4 out_color;
void main() {
    out_color = vec4(v_color.rgb, v_color.a * (1.0 - v_across * v_across));
}
)";

}  // namespace

void GlRenderer::Impl::make_ribbon_program() {
    ribbon_program = build_program("ribbon", k_ribbon_vertex_shader, k_ribbon_fragment_shader);
    ribbon_uniforms = {glGetUniformLocation(ribbon_program, "u_view_projection"),
                       glGetUniformLocation(ribbon_program, "u_fog"),
                       glGetUniformLocation(ribbon_program, "u_fog_range")};
    glGenVertexArrays(1, &ribbon_vao);
    glGenBuffers(1, &ribbon_vbo);
    glBindVertexArray(ribbon_vao);
    glBindBuffer(GL_ARRAY_BUFFER, ribbon_vbo);
    // These sizes must match the shader's locations 0 to 2 and the eight floats that draw_ribbons
    // writes per vertex.
    point_at_floats({3, 4, 1});  // position, colour, across
    glBindVertexArray(0);
}

void GlRenderer::Impl::draw_ribbons(const CameraView& camera, const Mat4& view_projection,
                                    const Lighting& lighting) {
    // Two triangles per piece between neighbouring points, blended ones first, then added ones.
    GLsizei counts[2] = {0, 0};
    ribbon_vertices.clear();
    for (int pass = 0; pass < 2; ++pass) {
        for (const Ribbon& ribbon : camera.ribbons) {
            // The first pass takes blended ribbons, the second additive ones. A single point has
            // no direction, so it draws nothing.
            if (ribbon.additive != (pass == 1) || ribbon.points.size() < 2) continue;
            const std::vector<RibbonPoint>& p = ribbon.points;
            std::vector<Vec3> side(p.size());
            for (size_t i = 0; i < p.size(); ++i) {
                // The direction spans both neighbours, clamped at the ends: of three points, the
                // first uses p1 - p0, the middle p2 - p0, the last p2 - p1.
                const Vec3 along = p[std::min(i + 1, p.size() - 1)].position - p[i > 0 ? i - 1 : 0].position;
                Vec3 across = glm::cross(along, camera.position - p[i].position);
                const float length = glm::length(across);
                // The cross product vanishes when neighbours coincide or the strip points straight
                // at the camera; the fallback avoids dividing by zero.
                across = length > 1e-6f ? across / length : Vec3(0, 1, 0);
                side[i] = across * (p[i].width * 0.5f);
            }
            // The edge value, -1 or 1, both picks the side to offset towards and becomes a_across
            // for the fade.
            auto vertex = [&](size_t i, float edge) {
                const Vec3 at = p[i].position + side[i] * edge;
                const Color& c = p[i].color;
                ribbon_vertices.insert(ribbon_vertices.end(), {at.x, at.y, at.z, c.r, c.g, c.b, c.a, edge});
            };
            for (size_t i = 0; i + 1 < p.size(); ++i) {
                vertex(i, -1), vertex(i, 1), vertex(i + 1, -1);
                vertex(i + 1, -1), vertex(i, 1), vertex(i + 1, 1);
                // Counts vertices, not pieces: three points make two pieces, so 12.
                counts[pass] += 6;
            }
        }
    }
    if (counts[0] + counts[1] == 0) return;
    glUseProgram(ribbon_program);
    glUniformMatrix4fv(ribbon_uniforms.view_projection, 1, GL_FALSE, glm::value_ptr(view_projection));
    glUniform1i(ribbon_uniforms.fog, lighting.fog);
    // Capping the start at 0.999 of the far clip keeps the shader's fog division from hitting
    // zero.
    glUniform2f(ribbon_uniforms.fog_range, camera.far_clip * std::clamp(lighting.fog_start, 0.0f, 0.999f),
                camera.far_clip);
    glBindVertexArray(ribbon_vao);
    glBindBuffer(GL_ARRAY_BUFFER, ribbon_vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(ribbon_vertices.size() * sizeof(float)), ribbon_vertices.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    // Ribbons are hidden by nearer geometry but write no depth, so overlapping ones do not cut
    // each other out.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // either side faces the camera, whichever way the strip winds
    glEnable(GL_BLEND);
    if (counts[0]) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, 0, counts[0]);
    }
    if (counts[1]) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glDrawArrays(GL_TRIANGLES, counts[0], counts[1]);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

}  // namespace rf
