// GLSL sources of the GL renderer.
#pragma once

namespace rf {

// Meshes: one directional light plus ambient, texture times colour, linear distance fog.
inline constexpr const char* k_mesh_vertex_shader = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_view_projection;
uniform mat3 u_normal_matrix;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = u_normal_matrix * a_normal;
    v_uv = a_uv;
    gl_Position = u_view_projection * world;
}
)";

inline constexpr const char* k_mesh_fragment_shader = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform bool u_lit;
uniform vec3 u_light_direction;  // normalized, the way the light travels
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform vec3 u_camera;
uniform bool u_fog;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;  // start and end distance
out vec4 out_color;
void main() {
    vec4 color = u_color * texture(u_texture, v_uv);
    if (u_lit) {
        float diffuse = max(dot(normalize(v_normal), -u_light_direction), 0.0);
        color.rgb *= u_ambient + u_light_color * diffuse;
    }
    if (u_fog) {
        float f = clamp((distance(v_world, u_camera) - u_fog_range.x) / (u_fog_range.y - u_fog_range.x), 0.0, 1.0);
        color.rgb = mix(color.rgb, u_fog_color, f);
    }
    out_color = color;
}
)";

// Overlay: pixel positions (top-left origin), tint, horizontal or radial fill.
inline constexpr const char* k_overlay_vertex_shader = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec2 a_local;
uniform vec2 u_screen;
out vec2 v_uv;
out vec2 v_local;
void main() {
    v_uv = a_uv;
    v_local = a_local;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

inline constexpr const char* k_overlay_fragment_shader = R"(#version 330 core
in vec2 v_uv;
in vec2 v_local;  // 0..1 across the quad, y down
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform int u_fill_method;  // 0 none, 1 horizontal, 2 radial
uniform float u_fill_amount;
out vec4 out_color;
const float k_tau = 6.28318530718;
void main() {
    if (u_fill_method == 1 && v_local.x >= u_fill_amount) discard;
    if (u_fill_method == 2) {
        vec2 d = v_local - vec2(0.5);
        float turn = mod(atan(d.x, -d.y), k_tau) / k_tau;  // 0 at 12 o'clock, growing clockwise
        if (turn >= u_fill_amount) discard;
    }
    out_color = u_color * texture(u_texture, v_uv);
}
)";

}  // namespace rf
