// The GL renderer's state, shared by its camera pass and its overlay pass.
#pragma once
#include <epoxy/gl.h>

#include <memory>

#include "platform/backend/desktop/gl_caches.h"
#include "platform/backend/desktop/gl_renderer.h"
#include "platform/render/font.h"

namespace rf {

struct GlRenderer::Impl {
    Impl();
    ~Impl();

    void draw_camera(const CameraView& camera, const Lighting& lighting, int width, int height);
    void draw_overlay(const std::vector<OverlayItem>& items, int width, int height);
    // The texture to bind for an image: white for none or for an image that cannot be drawn.
    GLuint texture_for(const std::shared_ptr<const Image>& image);
    // The overlay's font, null when it cannot be loaded (reported once).
    const Font* font();

    struct MeshUniforms {
        GLint model, view_projection, normal_matrix, color, lit, light_direction, light_color, ambient,
            camera, fog, fog_color, fog_range, texture;
    };
    struct OverlayUniforms {
        GLint screen, color, fill_method, fill_amount, texture;
    };

    GLuint mesh_program = 0, overlay_program = 0;
    MeshUniforms mesh_uniforms{};
    OverlayUniforms overlay_uniforms{};
    GLuint white_texture = 0;
    GLuint overlay_vao = 0, overlay_vbo = 0;
    GlMeshCache meshes;
    GlTextureCache textures;
    std::shared_ptr<const Font> text_font;
    std::shared_ptr<const Image> text_atlas;  // the font's atlas, kept alive by the font
    bool text_font_failed = false;
    int width = 0, height = 0;  // of the last frame
};

}  // namespace rf
