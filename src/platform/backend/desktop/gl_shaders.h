// GLSL sources of the GL renderer.
#pragma once

namespace rf {

// Shared by the world shaders: linear light and the tone curve, the sky's colour. Pasted after each
// world shader's declarations, which define the uniforms it reads.
inline constexpr const char* k_world_functions = R"(
// Painted colours (materials, fog, sky) are sRGB (gamma 2 here, cheap on a software renderer); light
// colours are linear already.
vec3 decode(vec3 c) { return u_filmic ? c * c : c; }
// Identity up to 0.6, then a soft shoulder towards 1 so bright sky and glints keep their colour.
vec3 encode(vec3 c) {
    if (!u_filmic) return c;
    vec3 shoulder = 1.0 - 0.16 / max(c - 0.2, vec3(0.4));
    return sqrt(clamp(mix(c, shoulder, step(0.6, c)), 0.0, 1.0));
}
// Linear sky radiance looking along `dir`: horizon to zenith, brighter towards the sun. Whole powers
// are products here and in the water: a software renderer pays many times more for pow's exp2 and log2.
vec3 sky_color(vec3 dir) {
    float down = 1.0 - max(dir.y, 0.0);
    vec3 c = mix(decode(u_fog_color), decode(u_zenith), 1.0 - down * down * down);
    float s = max(dot(dir, -u_light_direction), 0.0);
    float s2 = s * s, s4 = s2 * s2, s16 = s4 * s4 * s4 * s4, s64 = s16 * s16 * s16 * s16;
    return c + u_light_color * (0.2 * s4 * s2 + 0.3 * s64 * s16);
}
)";

// Meshes: the sun (with its shadow), ambient, sky and ground light, specular highlights, the terrain and
// water surfaces, and distance haze thinning with height (worked out per vertex). The fragment shader
// is built once per kind of surface: LIT, SURFACE (0 standard, 1 terrain, 2 water), SURF (the terrain's
// surf band) and SHADOWS (the shadow map's taps: 0, 2 or 4) are defined before it, since a software
// renderer runs both sides of every branch for every pixel.
inline constexpr const char* k_mesh_vertex_head = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in mat4 a_instance;  // identity unless the draw is instanced
uniform mat4 u_model;
uniform mat4 u_view_projection;
uniform mat3 u_normal_matrix;
uniform vec3 u_camera;
uniform bool u_fog;
uniform vec3 u_fog_color;
uniform vec3 u_zenith;
uniform vec2 u_fog_range;  // start and end distance
uniform float u_haze;
uniform bool u_filmic;
uniform vec3 u_light_direction;
uniform vec3 u_light_color;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_haze;  // linear colour, amount
)";

inline constexpr const char* k_mesh_vertex_body = R"(
void main() {
    vec4 world = u_model * (a_instance * vec4(a_position, 1.0));
    v_world = world.xyz;
    // Instances turn and scale evenly, so their own matrix carries normals.
    v_normal = u_normal_matrix * (mat3(a_instance) * a_normal);
    v_uv = a_uv;
    gl_Position = u_view_projection * world;
    v_haze = vec4(decode(u_fog_color), 0.0);
    if (u_fog) {
        vec3 ray = world.xyz - u_camera;
        float d = length(ray);
        float f = clamp((d - u_fog_range.x) / (u_fog_range.y - u_fog_range.x), 0.0, 1.0);
        if (u_haze > 0.0) {
            // Thicker low down; the linear ramp still ends in full fog at the far clip.
            float density = u_haze * exp(-max(0.5 * (world.y + u_camera.y), 0.0) / 150.0);
            f = max(1.0 - exp(-d * density), f * f);
            vec2 flat_ray = ray.xz / max(length(ray.xz), 0.001);
            v_haze.rgb = sky_color(vec3(flat_ray.x, 0.0, flat_ray.y));
        }
        v_haze.a = f;
    }
}
)";

inline constexpr const char* k_mesh_fragment_head = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_haze;
uniform sampler2D u_texture;
uniform sampler2D u_noise;  // wrapping value noise, one channel
uniform sampler2DShadow u_shadow_map;
uniform mat4 u_shadow_matrix;  // world to shadow map coordinates, 0..1 on every axis
uniform vec4 u_color;
uniform float u_specular;
uniform vec3 u_light_direction;  // normalized, the way the light travels
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform vec3 u_sky_fill;
uniform vec3 u_ground_bounce;
uniform vec3 u_camera;
uniform vec3 u_fog_color;
uniform vec3 u_zenith;
uniform bool u_filmic;
uniform float u_time;
out vec4 out_color;
)";

inline constexpr const char* k_mesh_fragment_body = R"(
float sunlit(vec3 n) {
#if !SHADOWS
    return 1.0;
#else
    vec3 p = (u_shadow_matrix * vec4(v_world + n * 0.2, 1.0)).xyz;
    vec2 edge = abs(p.xy * 2.0 - 1.0);
    float outside = smoothstep(0.85, 1.0, max(edge.x, edge.y));
    if (outside >= 1.0 || p.z >= 1.0) return 1.0;
    float texel = 1.5 / float(textureSize(u_shadow_map, 0).x);
    p.z -= 0.0015;
    // SHADOWS filtered taps round the point, each itself a 2 x 2 comparison.
    float sum = texture(u_shadow_map, p + vec3(-texel, -texel * 0.4, 0.0)) +
                texture(u_shadow_map, p + vec3(texel, texel * 0.4, 0.0));
#if SHADOWS > 2
    sum += texture(u_shadow_map, p + vec3(-texel * 0.4, texel, 0.0)) +
           texture(u_shadow_map, p + vec3(texel * 0.4, -texel, 0.0));
#endif
    return mix(sum / float(SHADOWS), 1.0, outside);
#endif
}

// The ground's painted colours (its texture) with surf at the waterline.
vec3 terrain_color(vec3 painted, vec3 w) {
    vec3 c = painted;
#if SURF
    if (w.y > -0.5 && w.y < 1.6) {
        // A band just above the water that comes and goes.
        float swell = 0.4 * sin(u_time * 1.3 + w.x * 0.05 + w.z * 0.07);
        float band = smoothstep(-0.4, 0.1, w.y) * (1.0 - smoothstep(0.3, 1.1, w.y + swell));
        float foam = texture(u_noise, w.xz * 0.03 + u_time * 0.01).r;
        c = mix(c, vec3(0.95, 0.97, 1.0), band * smoothstep(0.2, 0.6, foam));
    }
#endif
    return decode(c);
}

// Height gradient of the sea: a few travelling waves and a scrolling ripple, calmer with distance.
vec2 wave_slope(vec2 p, float dist) {
    const vec4 dx = vec4(0.8, -0.4, 0.3, -0.9), dz = vec4(0.6, 0.9, -0.95, 0.2);
    const vec4 k = vec4(0.11, 0.17, 0.29, 0.43), amp = vec4(0.5, 0.3, 0.16, 0.09), speed = vec4(1.1, 1.4, 1.9, 2.3);
    vec4 phase = (dx * p.x + dz * p.y) * k + speed * u_time;
    vec4 c = amp * k * cos(phase);
    vec2 g = vec2(dot(c, dx), dot(c, dz));
    vec2 q = p * 0.045 + vec2(u_time * 0.03, u_time * 0.018);
    g += 0.8 * (vec2(texture(u_noise, q).r, texture(u_noise, q.yx * 1.3 + 0.5).r) - 0.5);
    return g / (1.0 + dist / 400.0);
}

vec4 water_color(vec3 to_eye, float dist, float shadow) {
    vec2 g = wave_slope(v_world.xz, dist);
    vec3 n = normalize(vec3(-g.x, 1.0, -g.y));
    float facing = 1.0 - max(dot(n, to_eye), 0.0), facing2 = facing * facing;
    float fresnel = 0.02 + 0.98 * facing2 * facing2 * facing;
    vec3 r = reflect(-to_eye, n);
    r.y = abs(r.y);
    vec3 sun = u_light_color;
    vec3 deep = decode(u_color.rgb) * (u_ambient + u_sky_fill + sun * max(dot(n, -u_light_direction), 0.0) * shadow);
    vec3 c = mix(deep, sky_color(r), fresnel);
    // pow(x, 600) near 1, where it is not 0 to eight bits: one exp2 in place of exp2 and log2.
    float glint = exp2(min(dot(r, -u_light_direction) - 1.0, 0.0) * 865.6);
    c += sun * glint * 12.0 * shadow;
    // Clear in the shallows close by, opaque towards the horizon.
    return vec4(c, mix(u_color.a, 1.0, clamp(fresnel + glint + smoothstep(60.0, 300.0, dist), 0.0, 1.0)));
}

void main() {
    vec4 color;
#if !LIT
    color = u_color * texture(u_texture, v_uv);
    color.rgb = decode(color.rgb);
#elif SURFACE == 2
    color = water_color(normalize(u_camera - v_world), distance(v_world, u_camera), sunlit(vec3(0.0, 1.0, 0.0)));
#else
    vec3 n = normalize(v_normal);
    float shadow = sunlit(n);
    vec4 texel = texture(u_texture, v_uv);
#if SURFACE == 1
    vec3 base = terrain_color(u_color.rgb * texel.rgb, v_world);
#else
    vec3 base = decode(u_color.rgb * texel.rgb);
#endif
    color.a = u_color.a * texel.a;
    float diffuse = max(dot(n, -u_light_direction), 0.0) * shadow;
    vec3 fill = mix(u_ground_bounce, u_sky_fill, n.y * 0.5 + 0.5);
    vec3 sun = u_light_color;
    color.rgb = base * (u_ambient + fill + sun * diffuse);
#if SURFACE == 0
    if (u_specular > 0.0) {
        vec3 h = normalize(normalize(u_camera - v_world) - u_light_direction);
        color.rgb += sun * u_specular * pow(max(dot(n, h), 0.0), 60.0) * shadow;
    }
#endif
#endif
    out_color = vec4(encode(mix(color.rgb, v_haze.rgb, v_haze.a)), color.a);
}
)";

// The sky behind everything: a full-screen triangle at the far plane, a ray per pixel. The ray from
// the camera to the far plane's point, scaled by that point's w, is linear across the screen, so it
// is worked out per corner and only normalised per pixel.
inline constexpr const char* k_sky_vertex_shader = R"(#version 330 core
uniform mat4 u_inverse_view_projection;
uniform vec3 u_camera;
out vec3 v_ray;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = u_inverse_view_projection * vec4(p, 1.0, 1.0);
    v_ray = (far.xyz - u_camera * far.w) * sign(far.w);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* k_sky_fragment_head = R"(#version 330 core
in vec3 v_ray;
uniform vec3 u_light_direction;
uniform vec3 u_light_color;
uniform vec3 u_fog_color;
uniform vec3 u_zenith;
uniform bool u_filmic;
uniform bool u_clouds;
uniform sampler2D u_clouds_texture;
uniform float u_time;
out vec4 out_color;
)";

inline constexpr const char* k_sky_fragment_body = R"(
void main() {
    vec3 dir = normalize(v_ray);
    vec3 c = sky_color(dir);
    // Below the horizon: deep sea under the haze, seen through the water and past its edge.
    c = mix(c, decode(vec3(0.04, 0.26, 0.34)), smoothstep(0.1, 0.45, -dir.y));
    float s = dot(dir, -u_light_direction);
    c += u_light_color * 6.0 * smoothstep(0.9993, 0.9996, s);
    if (u_clouds && dir.y > 0.01) {
        vec2 p = dir.xz / (dir.y + 0.06) * 1.6 + vec2(u_time * 0.01, u_time * 0.004);
        float f = 0.65 * texture(u_clouds_texture, p * 0.125).r + 0.35 * texture(u_clouds_texture, p * 0.31 + 0.4).r;
        float cover = smoothstep(0.5, 0.72, f) * smoothstep(0.02, 0.25, dir.y);
        vec3 cloud = mix(decode(u_fog_color), vec3(1.0), 0.6) * (0.85 + 0.25 * smoothstep(0.55, 0.85, f)) +
                     u_light_color * 0.15 * (s * s) * (s * s) * step(0.0, s);
        c = mix(c, cloud, cover * 0.9);
    }
    out_color = vec4(encode(c), 1.0);
}
)";

// The sun's depth for shadows.
inline constexpr const char* k_shadow_vertex_shader = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 3) in mat4 a_instance;
uniform mat4 u_model;
uniform mat4 u_view_projection;
void main() {
    gl_Position = u_view_projection * (u_model * (a_instance * vec4(a_position, 1.0)));
}
)";

inline constexpr const char* k_shadow_fragment_shader = R"(#version 330 core
void main() {}
)";

// Overlay: pixel positions (top-left origin), tint, horizontal or radial fill.
inline constexpr const char* k_overlay_vertex_shader = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec2 a_local;
layout(location = 3) in float a_lod;
uniform vec2 u_screen;
out vec2 v_uv;
out vec2 v_local;
out float v_lod;
void main() {
    v_uv = a_uv;
    v_local = a_local;
    v_lod = a_lod;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// Built twice, with FILL 0 and 1: only quads that fill take the cost of the cut, a software renderer
// running both sides of every branch for every pixel.
inline constexpr const char* k_overlay_fragment_shader = R"(
in vec2 v_uv;
in vec2 v_local;  // 0..1 across the quad, y down
in float v_lod;   // the mip level, the same over the quad
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform int u_fill_method;  // 0 none, 1 horizontal, 2 radial
uniform float u_fill_amount;
out vec4 out_color;
const float k_tau = 6.28318530718;
void main() {
#if FILL
    if (u_fill_method == 1 && v_local.x >= u_fill_amount) discard;
    if (u_fill_method == 2) {
        vec2 d = v_local - vec2(0.5);
        float turn = mod(atan(d.x, -d.y), k_tau) / k_tau;  // 0 at 12 o'clock, growing clockwise
        if (turn >= u_fill_amount) discard;
    }
#endif
    out_color = u_color * textureLod(u_texture, v_uv, v_lod);
}
)";

// The cameras' picture onto the screen, stretched from the scene target with bilinear filtering.
inline constexpr const char* k_post_vertex_shader = R"(#version 330 core
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* k_copy_fragment_shader = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_scene;
out vec4 out_color;
void main() {
    out_color = vec4(texture(u_scene, v_uv).rgb, 1.0);
}
)";

// FXAA at the picture's own size: edges found from the luma of the texel and its four diagonal
// neighbours, blurred along the edge with two filtered reads. Flat areas keep the texel. Lighter than
// the usual four reads along the edge: a software renderer pays for every read of every pixel.
inline constexpr const char* k_fxaa_fragment_shader = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_scene;
uniform vec2 u_texel;  // one texel in uv
out vec4 out_color;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 near(ivec2 p, ivec2 offset, ivec2 last) { return texelFetch(u_scene, clamp(p + offset, ivec2(0), last), 0).rgb; }
vec3 along(vec2 offset) { return texture(u_scene, v_uv + offset * u_texel).rgb; }
void main() {
    ivec2 last = textureSize(u_scene, 0) - 1;
    ivec2 p = clamp(ivec2(gl_FragCoord.xy), ivec2(0), last);
    vec3 m = texelFetch(u_scene, p, 0).rgb;
    float nw = luma(near(p, ivec2(-1, -1), last)), ne = luma(near(p, ivec2(1, -1), last));
    float sw = luma(near(p, ivec2(-1, 1), last)), se = luma(near(p, ivec2(1, 1), last));
    float lm = luma(m);
    float lo = min(lm, min(min(nw, ne), min(sw, se))), hi = max(lm, max(max(nw, ne), max(sw, se)));
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0);
    vec3 a = 0.5 * (along(dir * (1.0 / 3.0 - 0.5)) + along(dir * (2.0 / 3.0 - 0.5)));
    out_color = vec4(hi - lo < max(0.05, hi * 0.125) ? m : a, 1.0);
}
)";

}  // namespace rf
