// GL renderer set-up, the frame, read-back and screenshots.
#include "platform/backend/desktop/gl_renderer.h"

#include <algorithm>
#include <stdexcept>

#include "platform/backend/desktop/gl_program.h"
#include "platform/backend/desktop/gl_renderer_impl.h"
#include "platform/backend/desktop/gl_shaders.h"
#include "platform/core/log.h"
#include "platform/render/png.h"

namespace rf {

GlRenderer::Impl::Impl() {
    const bool desktop = epoxy_is_desktop_gl();
    if (epoxy_gl_version() < (desktop ? 33 : 30))
        throw std::runtime_error(str("renderer: ", desktop ? "OpenGL 3.3" : "OpenGL ES 3.0",
                                     " needed, the context has ", epoxy_gl_version() / 10, ".",
                                     epoxy_gl_version() % 10));
    mesh_program = build_program("mesh", k_mesh_vertex_shader, k_mesh_fragment_shader);
    overlay_program = build_program("overlay", k_overlay_vertex_shader, k_overlay_fragment_shader);
    auto at = [](GLuint program, const char* name) { return glGetUniformLocation(program, name); };
    mesh_uniforms = {at(mesh_program, "u_model"),         at(mesh_program, "u_view_projection"),
                     at(mesh_program, "u_normal_matrix"), at(mesh_program, "u_color"),
                     at(mesh_program, "u_lit"),           at(mesh_program, "u_light_direction"),
                     at(mesh_program, "u_light_color"),   at(mesh_program, "u_ambient"),
                     at(mesh_program, "u_camera"),        at(mesh_program, "u_fog"),
                     at(mesh_program, "u_fog_color"),     at(mesh_program, "u_fog_range"),
                     at(mesh_program, "u_texture")};
    overlay_uniforms = {at(overlay_program, "u_screen"), at(overlay_program, "u_color"),
                        at(overlay_program, "u_fill_method"), at(overlay_program, "u_fill_amount"),
                        at(overlay_program, "u_texture")};

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_texture);
    glBindTexture(GL_TEXTURE_2D, white_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &overlay_vao);
    glGenBuffers(1, &overlay_vbo);
    glBindVertexArray(overlay_vao);
    glBindBuffer(GL_ARRAY_BUFFER, overlay_vbo);
    const GLsizei stride = 6 * sizeof(float);  // position (pixels), uv, position inside the quad (0..1)
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(i * 2 * sizeof(float)));
    }
    glBindVertexArray(0);
}

GlRenderer::Impl::~Impl() {
    glDeleteBuffers(1, &overlay_vbo);
    glDeleteVertexArrays(1, &overlay_vao);
    glDeleteTextures(1, &white_texture);
    glDeleteProgram(mesh_program);
    glDeleteProgram(overlay_program);
}

GLuint GlRenderer::Impl::texture_for(const std::shared_ptr<const Image>& image) {
    if (!image) return white_texture;
    const GLuint* texture = textures.get(image);
    return texture ? *texture : white_texture;
}

const Font* GlRenderer::Impl::font() {
    if (!text_font && !text_font_failed) {
        try {
            text_font = Font::overlay();
            text_atlas = std::shared_ptr<const Image>(text_font, &text_font->atlas());
        } catch (const std::exception& e) {
            log_error(str("renderer: text not drawn: ", e.what()));
            text_font_failed = true;
        }
    }
    return text_font.get();
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

void GlRenderer::render(const RenderFrame& frame) {
    impl_->width = std::max(frame.width, 1);
    impl_->height = std::max(frame.height, 1);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, impl_->width, impl_->height);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const CameraView& camera : frame.cameras)
        impl_->draw_camera(camera, frame.lighting, impl_->width, impl_->height);
    impl_->draw_overlay(frame.overlay, impl_->width, impl_->height);
    // Data released by its owners this frame gives its GPU copy back.
    impl_->meshes.collect();
    impl_->textures.collect();
}

void GlRenderer::finish() {
    glFinish();
}

Image GlRenderer::read_pixels() const {
    Image image;
    image.width = impl_->width;
    image.height = impl_->height;
    std::vector<uint8_t> rows(size_t(image.width) * size_t(image.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's row 0 is the bottom one.
    size_t stride = size_t(image.width) * 4;
    image.rgba.resize(rows.size());
    for (int y = 0; y < image.height; ++y)
        std::copy_n(rows.begin() + ptrdiff_t(size_t(image.height - 1 - y) * stride), stride,
                    image.rgba.begin() + ptrdiff_t(size_t(y) * stride));
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // the screen is opaque
    return image;
}

std::string GlRenderer::gpu_name() const {
    return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}
size_t GlRenderer::cached_meshes() const {
    return impl_->meshes.size();
}
size_t GlRenderer::cached_textures() const {
    return impl_->textures.size();
}

bool save_screenshot(const GlRenderer& renderer, const std::string& path) {
    Image image = renderer.read_pixels();
    try {
        write_png(path, image);
    } catch (const std::exception& e) {
        log_error(str("renderer: screenshot not saved: ", e.what()));
        return false;
    }
    log_info(str("renderer: screenshot ", path, " (", image.width, "x", image.height, ")"));
    return true;
}

}  // namespace rf
