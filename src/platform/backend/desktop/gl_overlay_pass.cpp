// The 2D overlay: quads and text in pixels over every camera, drawn in order with one vertex upload.
#include <algorithm>
#include <array>
#include <cmath>
#include <variant>

#include "platform/backend/desktop/gl_renderer_impl.h"

namespace rf {
namespace {
struct Vertex {
    float x, y, u, v, local_x, local_y, lod;
};

struct Batch {
    GLint first = 0;
    GLsizei count = 0;
    GLuint texture = 0;
    Color color;
    FillMethod fill_method = FillMethod::none;
    float fill_amount = 1;
};

// The mip level of the less squeezed axis: a nine-slice's middle, squeezed across only, would
// otherwise blur its rim into the clear surround and show as a seam. Texels per pixel along the
// texture's u axis are |row 0| of d(texel)/d(pixel), which is constant over an affine quad: worked
// out here once rather than from screen derivatives for every pixel.
float mip_level(const Rect& rect, const Rect& uv, const Affine2& t, const Image* image) {
    const float det = t.a * t.d - t.b * t.c;
    if (!image || det == 0 || rect.width == 0 || rect.height == 0) return 0;
    const float across_u = std::abs(uv.width * float(image->width) / rect.width) * std::hypot(t.d, t.c),
                across_v = std::abs(uv.height * float(image->height) / rect.height) * std::hypot(t.b, t.a);
    return std::log2(std::max(std::min(across_u, across_v) / std::abs(det), 1.0f));
}

// Two triangles of a rect, each corner through the transform.
void add_quad(std::vector<Vertex>& out, const Rect& rect, const Rect& uv, const Affine2& transform,
              const Image* image) {
    const float corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    const float lod = mip_level(rect, uv, transform, image);
    for (const auto& c : corners) {
        Vec2 p = transform.apply({rect.x + c[0] * rect.width, rect.y + c[1] * rect.height});
        out.push_back({p.x, p.y, uv.x + c[0] * uv.width, uv.y + c[1] * uv.height, c[0], c[1], lod});
    }
}
}  // namespace

void GlRenderer::Impl::draw_overlay(const std::vector<OverlayItem>& items, int w, int h) {
    if (items.empty()) return;
    std::vector<Vertex> vertices;
    std::vector<Batch> batches;
    for (const OverlayItem& item : items) {
        Batch batch;
        batch.first = GLint(vertices.size());
        if (const auto* quad = std::get_if<OverlayQuad>(&item)) {
            add_quad(vertices, quad->rect, quad->uv, quad->transform, quad->texture.get());
            batch.texture = texture_for(quad->texture);
            batch.color = quad->color;
            batch.fill_method = quad->fill_method;
            batch.fill_amount = quad->fill_amount;
        } else if (const auto* text = std::get_if<OverlayText>(&item)) {
            const Font* text_font = font();
            if (!text_font) continue;
            for (const TextQuad& glyph : text_font->layout(*text)) {
                const Rect uv{glyph.uv0.x, glyph.uv0.y, glyph.uv1.x - glyph.uv0.x, glyph.uv1.y - glyph.uv0.y};
                add_quad(vertices, glyph.rect, uv, text->transform, text_atlas.get());
            }
            batch.texture = texture_for(text_atlas);
            batch.color = text->color;
        }
        batch.count = GLsizei(vertices.size()) - batch.first;
        if (batch.count <= 0) continue;
        // Neighbours that differ in nothing but their quads go in one draw.
        Batch* last = batches.empty() ? nullptr : &batches.back();
        if (last && batch.fill_method == FillMethod::none && last->fill_method == FillMethod::none &&
            last->texture == batch.texture && last->color == batch.color)
            last->count += batch.count;
        else
            batches.push_back(batch);
    }
    if (batches.empty()) return;

    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(overlay_vao);
    glBindBuffer(GL_ARRAY_BUFFER, overlay_vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    std::array<bool, 2> ready{};
    GLuint in_use = 0;
    for (const Batch& b : batches) {
        const size_t fill = b.fill_method == FillMethod::none ? 0 : 1;
        const OverlayProgram& program = overlay_programs[fill];
        const OverlayUniforms& u = program.uniforms;
        if (program.program != in_use) glUseProgram(in_use = program.program);
        if (!ready[fill]) {
            glUniform2f(u.screen, float(w), float(h));
            glUniform1i(u.texture, 0);
            ready[fill] = true;
        }
        glUniform4f(u.color, b.color.r, b.color.g, b.color.b, b.color.a);
        glUniform1i(u.fill_method, int(b.fill_method));
        glUniform1f(u.fill_amount, b.fill_amount);
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace rf
