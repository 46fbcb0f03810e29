// The GL renderer's state, shared by its camera pass and its overlay pass.
#pragma once
#include <epoxy/gl.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/backend/desktop/gl_batches.h"
#include "platform/backend/desktop/gl_caches.h"
#include "platform/backend/desktop/gl_instances.h"
#include "platform/backend/desktop/gl_renderer.h"
#include "platform/render/font.h"

namespace rf {

// A wrapping value-noise texture, one channel: the clouds, the surf, the ripples.
GLuint make_noise_texture();

// The way the sun's light travels, normalised; straight down when unset.
Vec3 lighting_direction(const Lighting& lighting);

struct GlRenderer::Impl {
    Impl();
    ~Impl();

    // Every camera of the frame, through the scene target when the frame is scaled or smoothed.
    void draw_cameras(const RenderFrame& frame);
    // A picture drawn off screen: a colour texture, with a depth buffer for the scene's.
    struct PictureTarget {
        GLuint framebuffer = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    // Makes the target `w` x `h` pixels unless it already is; `name` is for the log.
    void use_target(PictureTarget& target, int w, int h, bool depth, const char* name);
    void release(PictureTarget& target);
    void draw_camera(const CameraView& camera, const Lighting& lighting, float time, int width, int height);
    // The sky behind everything drawn so far, where the depth buffer is still clear.
    void draw_sky(const CameraView& camera, const Mat4& view_projection, const Lighting& lighting,
                  float time);
    // Renders the sun's depth around the camera's view; returns world to shadow map coordinates.
    Mat4 draw_shadow_map(const CameraView& camera, const Lighting& lighting);
    // Makes the shadow texture `size` texels square unless it already is.
    void use_shadow_target(int size);
    void draw_overlay(const std::vector<OverlayItem>& items, int width, int height);
    // The ribbons' program and their vertex stream.
    void make_ribbon_program();
    // How the camera pass picks the program for each piece (cluster, instance) of a draw: `kind` from
    // the piece's bounding sphere and height range in the world, `use` readies the program of a kind.
    struct Pieces {
        std::function<int(Vec3 centre, float radius, float low, float high)> kind;
        std::function<void(int kind)> use;
        // Whether the program of a kind has not drawn this draw's material (opaque or see-through) yet.
        std::function<bool(int kind)> fresh;
    };

    // The camera's ribbons over what it drew, blended or added; depth tested, not written.
    void draw_ribbons(const CameraView& camera, const Mat4& view_projection, const Lighting& lighting);
    // The texture to bind for an image: white for none or for an image that cannot be drawn.
    GLuint texture_for(const std::shared_ptr<const Image>& image);
    // Makes a GPU copy of every mesh and image the frame names, seen or not, and loads the font when
    // the frame has text; returns how many were new.
    int upload(const RenderFrame& frame);
    // The overlay's font, null when it cannot be loaded (reported once).
    const Font* font();

    struct MeshUniforms {
        GLint model, view_projection, normal_matrix, color, light_direction, light_color, ambient, camera,
            fog, fog_color, fog_range, texture, shadow_map, shadow_matrix, specular, sky_fill, ground_bounce,
            zenith, haze, filmic, time, noise;
    };
    // One build of the mesh shader: unlit, or lit for one surface, with or without the sun's shadow.
    struct MeshProgram {
        GLuint program = 0;
        MeshUniforms uniforms{};
        bool prepared = false;           // holds the current camera's uniforms
        const MeshDraw* draw = nullptr;  // whose uniforms it holds
    };
    static constexpr int k_mesh_variants = 13;
    // 0 unlit; then standard, terrain with surf, water and terrain without surf, each with no shadows,
    // two taps of the map and four.
    static int mesh_variant(const RenderMaterial& material, int shadow_taps, bool surf) {
        if (!material.lit) return 0;
        const int surface = material.surface == Surface::terrain && !surf ? 3 : int(material.surface);
        return 1 + surface * 3 + (shadow_taps <= 0 ? 0 : shadow_taps <= 2 ? 1 : 2);
    }
    // The shader's SURFACE and SURF of a variant.
    static int variant_surface(int variant) { return variant == 0 ? 0 : (variant - 1) / 3 % 3; }
    static bool variant_surf(int variant) { return variant > 0 && (variant - 1) / 3 == 1; }
    static int variant_shadows(int variant) { return variant == 0 ? 0 : (variant - 1) % 3 * 2; }
    bool warming = false;  // drawing a warm-up frame
    // By variant and see-through or not: what has been drawn, so the driver has built it.
    std::array<bool, k_mesh_variants * 2> drawn_variants{};
    // A draw with its GPU meshes (the far one null when it has none) and its bounds in the world
    // (radius 0: none).
    struct Placed {
        const MeshDraw* draw;
        const GlMesh* mesh;
        const GlMesh* far_mesh;
        Vec3 centre;
        float radius;
    };
    // The draw placed, or none when it has no mesh that can be drawn or lies outside what `clip`
    // (a view projection) sees.
    std::optional<Placed> place(const MeshDraw& draw, const Mat4& clip);
    // Issues a placed draw: once, or once per instance in view (the far mesh for those far from
    // `eye`, in one plain draw of moved copies); of a clustered mesh, the clusters that
    // `view_projection` sees. With `pieces`, pieces of one kind go together; while warming up, every
    // piece is also drawn with each kind whose program is fresh.
    void draw_elements(const Placed& placed, const Mat4& view_projection, Vec3 eye,
                       const Pieces* pieces = nullptr);
    std::vector<Placed> opaque_draws, transparent_draws;  // of the current camera, reused
    // Sets the camera's uniforms on a mesh program the first time the camera uses it.
    void prepare(MeshProgram& program, const CameraView& camera, const Lighting& lighting, const Mat4& vp,
                 const Mat4& shadow_matrix, float time);
    struct SkyUniforms {
        GLint inverse_view_projection, camera, light_direction, light_color, fog_color, zenith, filmic,
            clouds, time, clouds_texture;
    };
    struct ShadowUniforms {
        GLint model, view_projection;
    };
    struct RibbonUniforms {
        GLint view_projection, fog, fog_range;
    };
    struct PostUniforms {
        GLint scene, texel;
    };
    // A full-screen pass of `program` reading `texture`, a picture of `w` x `h` texels.
    void post(GLuint program, const PostUniforms& uniforms, GLuint texture, int w, int h);
    struct OverlayUniforms {
        GLint screen, color, fill_method, fill_amount, texture;
    };
    struct OverlayProgram {
        GLuint program = 0;
        OverlayUniforms uniforms{};
    };
    std::array<OverlayProgram, 2> overlay_programs;  // plain quads, and quads that fill

    GLuint sky_program = 0, shadow_program = 0, copy_program = 0, fxaa_program = 0;
    std::array<MeshProgram, k_mesh_variants> mesh_programs;
    PostUniforms copy_uniforms{}, fxaa_uniforms{};
    // Where the cameras draw: the screen (0) or the scene target.
    GLuint target_framebuffer = 0;
    PictureTarget scene;     // what the cameras draw when the frame is scaled or smoothed
    PictureTarget smoothed;  // the scene after FXAA, before it is stretched
    SkyUniforms sky_uniforms{};
    ShadowUniforms shadow_uniforms{};
    GLuint noise_texture = 0;
    // The world's textures read from the nearest mip level, not a blend of two: half the reads.
    GLuint world_sampler = 0;
    GLuint empty_vao = 0;  // for draws that make their own vertices
    GLuint shadow_texture = 0, shadow_framebuffer = 0;
    int shadow_size = 0;  // of the current shadow texture
    GLuint white_texture = 0;
    GLuint overlay_vao = 0, overlay_vbo = 0;
    GLuint ribbon_program = 0, ribbon_vao = 0, ribbon_vbo = 0;
    RibbonUniforms ribbon_uniforms{};
    std::vector<float> ribbon_vertices;  // reused every frame
    // Of the current instanced draw by kind, near ones then far ones; reused.
    std::array<std::vector<Mat4>, 8> visible_instances;
    GlMeshCache meshes;
    GlInstanceCache instances;
    GlBatchCache batches;  // far copies of instanced draws
    GlTextureCache textures;
    std::shared_ptr<const Font> text_font;
    std::shared_ptr<const Image> text_atlas;  // the font's atlas, kept alive by the font
    bool text_font_failed = false;
    int width = 0, height = 0;    // of the last frame
    int64_t frame_triangles = 0;  // sent to the driver for the last frame
};

}  // namespace rf
