// GL renderer set-up, the frame, read-back and screenshots.
#include "platform/backend/desktop/gl_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <variant>

#include "platform/backend/desktop/gl_program.h"
#include "platform/backend/desktop/gl_renderer_impl.h"
#include "platform/backend/desktop/gl_shaders.h"
#include "platform/core/log.h"
#include "platform/render/png.h"

namespace rf {

// Builds the GL objects that frames share, draws frames with them and reads the result back. The
// constructor compiles the programs and looks up their uniforms; render then stores the frame's
// size, draws the cameras, lays the overlay on top and lets the caches drop what its owners
// released. warm_up uploads a frame's data and sends a shrunken copy through the same render.
// read_pixels, and save_screenshot through it, use the size stored by the last render, so a render
// comes first. The context must stay current from construction to destruction.
GlRenderer::Impl::Impl() {
    const bool desktop = epoxy_is_desktop_gl();
    // epoxy gives ten times the major version plus the minor one: 3.3 is 33, which the message
    // splits again with / 10 and % 10.
    if (epoxy_gl_version() < (desktop ? 33 : 30))
        throw std::runtime_error(str("renderer: ", desktop ? "OpenGL 3.3" : "OpenGL ES 3.0",
                                     " needed, the context has ", epoxy_gl_version() / 10, ".",
                                     epoxy_gl_version() % 10));
    const std::string mesh_vertex = str(k_mesh_vertex_head, k_world_functions, k_mesh_vertex_body);
    auto at = [](GLuint program, const char* name) { return glGetUniformLocation(program, name); };
    for (int v = 0; v < k_mesh_variants; ++v) {
        // The defines come from the variant's number. Variant 5 gives LIT 1, SURFACE 1 (4 / 3 %
        // 3), SURF 1 and SHADOWS 2 (4 % 3 * 2).
        const std::string fragment =
            str(k_mesh_fragment_head, "#define LIT ", v > 0 ? 1 : 0, "\n#define SURFACE ", variant_surface(v),
                "\n#define SURF ", variant_surf(v) ? 1 : 0, "\n#define SHADOWS ", variant_shadows(v), "\n",
                k_world_functions, k_mesh_fragment_body);
        MeshProgram& m = mesh_programs[size_t(v)];
        m.program = build_program("mesh", mesh_vertex.c_str(), fragment.c_str());
        auto mesh = [&](const char* name) { return at(m.program, name); };
        // Filled by position, so the names must keep the order of MeshUniforms' fields; all are
        // GLint, and a swap would still compile. A uniform that a variant does not use gets -1,
        // which glUniform calls ignore.
        m.uniforms = {mesh("u_model"),      mesh("u_view_projection"), mesh("u_normal_matrix"),
                      mesh("u_color"),      mesh("u_light_direction"), mesh("u_light_color"),
                      mesh("u_ambient"),    mesh("u_camera"),          mesh("u_fog"),
                      mesh("u_fog_color"),  mesh("u_fog_range"),       mesh("u_texture"),
                      mesh("u_shadow_map"), mesh("u_shadow_matrix"),   mesh("u_specular"),
                      mesh("u_sky_fill"),   mesh("u_ground_bounce"),   mesh("u_zenith"),
                      mesh("u_haze"),       mesh("u_filmic"),          mesh("u_time"),
                      mesh("u_noise")};
    }
    const std::string sky_fragment = str(k_sky_fragment_head, k_world_functions, k_sky_fragment_body);
    for (int fill = 0; fill < 2; ++fill) {
        OverlayProgram& o = overlay_programs[size_t(fill)];
        // The define has to follow the version line, which GLSL wants first. shader_source swaps
        // that line for the context's own and leaves the define in place.
        const std::string fragment =
            str("#version 330 core\n#define FILL ", fill, "\n", k_overlay_fragment_shader);
        o.program = build_program("overlay", k_overlay_vertex_shader, fragment.c_str());
        o.uniforms = {at(o.program, "u_screen"), at(o.program, "u_color"), at(o.program, "u_fill_method"),
                      at(o.program, "u_fill_amount"), at(o.program, "u_texture")};
    }
    sky_program = build_program("sky", k_sky_vertex_shader, sky_fragment.c_str());
    shadow_program = build_program("shadow", k_shadow_vertex_shader, k_shadow_fragment_shader);
    copy_program = build_program("copy", k_post_vertex_shader, k_copy_fragment_shader);
    fxaa_program = build_program("fxaa", k_post_vertex_shader, k_fxaa_fragment_shader);
    auto sky = [&](const char* name) { return at(sky_program, name); };
    sky_uniforms = {sky("u_inverse_view_projection"),
                    sky("u_camera"),
                    sky("u_light_direction"),
                    sky("u_light_color"),
                    sky("u_fog_color"),
                    sky("u_zenith"),
                    sky("u_filmic"),
                    sky("u_clouds"),
                    sky("u_time"),
                    sky("u_clouds_texture")};
    noise_texture = make_noise_texture();
    glGenSamplers(1, &world_sampler);
    // While bound to a texture unit, a sampler overrides the filter and wrap settings of the
    // texture there, so the textures keep their own settings for other uses.
    glSamplerParameteri(world_sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glSamplerParameteri(world_sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(world_sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(world_sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    shadow_uniforms = {at(shadow_program, "u_model"), at(shadow_program, "u_view_projection")};
    // No texel uniform is looked up for the copy: post sets it for both programs, and GL ignores a
    // set at location -1.
    copy_uniforms = {at(copy_program, "u_scene"), -1};
    fxaa_uniforms = {at(fxaa_program, "u_scene"), at(fxaa_program, "u_texel")};
    // A core context draws nothing without a vertex array bound, even when the shader reads no
    // attributes.
    glGenVertexArrays(1, &empty_vao);
    make_ribbon_program();

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_texture);
    glBindTexture(GL_TEXTURE_2D, white_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    set_sampling(GL_NEAREST, GL_NEAREST, GL_REPEAT);

    glGenVertexArrays(1, &overlay_vao);
    glGenBuffers(1, &overlay_vbo);
    glBindVertexArray(overlay_vao);
    glBindBuffer(GL_ARRAY_BUFFER, overlay_vbo);
    // Attribute pointers are recorded in the bound vertex array against the bound array buffer, so
    // both are bound before this. The counts add up to seven floats a vertex.
    point_at_floats({2, 2, 2, 1});  // position (pixels), uv, position inside the quad (0..1), mip level
    glBindVertexArray(0);
}

// GL ignores the name 0 in these deletes, so targets that no frame ever needed take no special
// case.
GlRenderer::Impl::~Impl() {
    glDeleteBuffers(1, &overlay_vbo);
    glDeleteVertexArrays(1, &overlay_vao);
    glDeleteTextures(1, &white_texture);
    glDeleteVertexArrays(1, &empty_vao);
    glDeleteTextures(1, &noise_texture);
    glDeleteSamplers(1, &world_sampler);
    glDeleteFramebuffers(1, &shadow_framebuffer);
    glDeleteTextures(1, &shadow_texture);
    for (MeshProgram& m : mesh_programs) glDeleteProgram(m.program);
    for (OverlayProgram& o : overlay_programs) glDeleteProgram(o.program);
    glDeleteProgram(sky_program);
    glDeleteProgram(shadow_program);
    glDeleteProgram(ribbon_program);
    glDeleteBuffers(1, &ribbon_vbo);
    glDeleteVertexArrays(1, &ribbon_vao);
    glDeleteProgram(copy_program);
    glDeleteProgram(fxaa_program);
    release(scene);
    release(smoothed);
}

// Gives a usable texture in each case: a null image and an image the cache returns nothing for
// both end at the white texel.
GLuint GlRenderer::Impl::texture_for(const std::shared_ptr<const Image>& image) {
    if (!image) return white_texture;
    const GLuint* texture = textures.get(image);
    return texture ? *texture : white_texture;
}

const Font* GlRenderer::Impl::font() {
    // Loaded on first use and tried once: after a failure the flag keeps later frames from loading
    // and logging again, and the result stays null.
    if (!text_font && !text_font_failed) {
        try {
            text_font = Font::overlay();
            // Points at the atlas inside the font but shares the font's ownership, so no pixels
            // are copied and holding the atlas keeps the font alive.
            text_atlas = std::shared_ptr<const Image>(text_font, &text_font->atlas());
        } catch (const std::exception& e) {
            log_error(str("renderer: text not drawn: ", e.what()));
            text_font_failed = true;
        }
    }
    return text_font.get();
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
// Defaulted here, where Impl is complete; in the header unique_ptr could not delete it.
GlRenderer::~GlRenderer() = default;

void GlRenderer::render(const RenderFrame& frame) {
    // A zero or negative size becomes 1, so the viewport and the read-back buffer are never empty.
    impl_->width = std::max(frame.width, 1);
    impl_->height = std::max(frame.height, 1);
    // The scissor test also limits glClear, so one left on would keep draw_cameras from clearing
    // the whole target.
    glDisable(GL_SCISSOR_TEST);
    impl_->frame_triangles = 0;
    impl_->draw_cameras(frame);
    impl_->draw_overlay(frame.overlay, impl_->width, impl_->height);
    // Data released by its owners this frame gives its GPU copy back.
    impl_->instances.collect();
    impl_->batches.collect();
    impl_->meshes.collect();
    impl_->textures.collect();
}

int GlRenderer::Impl::upload(const RenderFrame& frame) {
    int made = 0;
    const auto mesh = [&](const std::shared_ptr<const MeshData>& data) {
        // contains is asked first because get itself makes the copy. A mesh shared by three draws
        // counts once, as the cache holds it by the second; one that get returns null for adds
        // nothing.
        if (data && !meshes.contains(data)) made += meshes.get(data) != nullptr;
    };
    const auto image = [&](const std::shared_ptr<const Image>& data) {
        if (data && !textures.contains(data)) made += textures.get(data) != nullptr;
    };
    for (const CameraView& camera : frame.cameras)
        for (const MeshDraw& draw : camera.draws) {
            mesh(draw.mesh);
            mesh(draw.far_mesh);
            image(draw.material.texture);
        }
    for (const OverlayItem& item : frame.overlay) {
        if (const auto* quad = std::get_if<OverlayQuad>(&item)) image(quad->texture);
        // font() stands last because it does the loading. The atlas is therefore uploaded here
        // only by the call that loads the font, and text_atlas is set whenever font() returns one.
        if (std::holds_alternative<OverlayText>(item) && !text_font && !text_font_failed && font())
            image(text_atlas);
    }
    return made;
}

bool GlRenderer::warm_up(const RenderFrame& frame) {
    const auto start = std::chrono::steady_clock::now();
    const int uploaded = impl_->upload(frame);
    // With everything already held this ends before the frame is copied or drawn, so repeated
    // calls cost only the cache lookups.
    if (uploaded == 0) return false;
    // The cameras' views an eighth of their size each way (unless that leaves too few pixels), the
    // same shape, into the same targets: every draw builds the driver's states as at full size, for
    // little filling.
    RenderFrame small = frame;
    for (CameraView& camera : small.cameras)
        if (camera.viewport.width * float(frame.width) >= 64 &&
            camera.viewport.height * float(frame.height) >= 64) {
            camera.viewport.width /= 8;
            camera.viewport.height /= 8;
        }
    // Makes draw_elements also draw each piece with the kinds whose programs are still fresh, so
    // it is set for this render alone.
    impl_->warming = true;
    render(small);
    impl_->warming = false;
    // GL queues its work; without the wait the time logged below would leave out what the GPU
    // still had to do.
    finish();
    log_info(
        str("renderer: ", uploaded, " new meshes and images uploaded, the frame drawn once unseen in ",
            std::lround(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count()),
            " ms"));
    return true;
}

void GlRenderer::finish() {
    glFinish();
}

Image GlRenderer::read_pixels() const {
    Image image;
    image.width = impl_->width;
    image.height = impl_->height;
    std::vector<uint8_t> rows(size_t(image.width) * size_t(image.height) * 4);
    // Rows are packed without padding, which the stride below counts on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads the framebuffer bound for reading. For a double-buffered window that is the back
    // buffer, whose content is undefined after a swap, so this belongs before it.
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's row 0 is the bottom one.
    size_t stride = size_t(image.width) * 4;
    image.rgba.resize(rows.size());
    // Flips the rows: with a height of 3, row 0 of the image comes from GL's row 2, row 1 from row
    // 1 and row 2 from row 0.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(rows.begin() + ptrdiff_t(size_t(image.height - 1 - y) * stride), stride,
                    image.rgba.begin() + ptrdiff_t(size_t(y) * stride));
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // the screen is opaque
    return image;
}

std::string GlRenderer::gpu_name() const {
    // The string belongs to GL; the return value is a copy of it.
    return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}
size_t GlRenderer::cached_meshes() const {
    return impl_->meshes.size();
}
size_t GlRenderer::cached_textures() const {
    return impl_->textures.size();
}
int64_t GlRenderer::last_frame_triangles() const {
    // Zeroed at the start of each render, so after a warm_up that drew, it counts the shrunken
    // frame.
    return impl_->frame_triangles;
}

bool save_screenshot(const GlRenderer& renderer, const std::string& path) {
    Image image = renderer.read_pixels();
    try {
        // A failed write is logged and becomes false here, so a screenshot that cannot be written
        // does not stop the caller.
        write_png(path, image);
    } catch (const std::exception& e) {
        log_error(str("renderer: screenshot not saved: ", e.what()));
        return false;
    }
    log_info(str("renderer: screenshot ", path, " (", image.width, "x", image.height, ")"));
    return true;
}

}  // namespace rf
