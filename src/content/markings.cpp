// The landing pad and the carrier's deck, painted so they read from the air: the pad's H in a
// circle inside hazard-striped edges, the deck's edge and centre lines, touchdown bars and number.
// Both are unit boxes whose top face shows the marking and whose sides show a band of the texture.
#include <cmath>

#include "content/mesh_builder.h"
#include "content/painter.h"
#include "platform/scene/assets.h"

namespace rf {

namespace {

using namespace shapes;

Shape box_shape(float x0, float y0, float x1, float y1) {
    return polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// Diagonal stripes of two colours over a band of the canvas, `period` pixels apart.
void stripes(Painter& canvas, Rect band, float period, Color a, Color b) {
    canvas.fill(box_shape(band.x, band.y, band.x + band.width, band.y + band.height), a);
    for (float x = band.x - band.height; x < band.x + band.width; x += period) {
        const Shape stripe = polygon({{x, band.y + band.height},
                                      {x + period * 0.5f, band.y + band.height},
                                      {x + period * 0.5f + band.height, band.y},
                                      {x + band.height, band.y}});
        const Shape inside = box_shape(band.x, band.y, band.x + band.width, band.y + band.height);
        canvas.fill([stripe, inside](Vec2 p) { return std::max(stripe(p), inside(p)); }, b);
    }
}

// A digit drawn with strokes, seven-segment style, in the box (x, y, w, h), y down.
void digit(Painter& canvas, int d, Rect r, float thickness, Color color) {
    static const unsigned char k_segments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const float x0 = r.x, x1 = r.x + r.width, y0 = r.y, ym = r.y + r.height * 0.5f, y1 = r.y + r.height;
    const Vec2 ends[7][2] = {{{x0, y0}, {x1, y0}}, {{x1, y0}, {x1, ym}}, {{x1, ym}, {x1, y1}},
                             {{x0, y1}, {x1, y1}}, {{x0, ym}, {x0, y1}}, {{x0, y0}, {x0, ym}},
                             {{x0, ym}, {x1, ym}}};
    for (int s = 0; s < 7; ++s)
        if (k_segments[d] & (1 << s)) canvas.fill(segment(ends[s][0], ends[s][1], thickness), color);
}

// Top face: the texture's rows above `top_v`; sides and bottom: the band below it, u along the edge.
MeshData marked_box(float top_v) {
    MeshBuilder b;
    b.box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    MeshData m = b.take();
    for (size_t i = 0; i < m.positions.size(); ++i) {
        const Vec3 p = m.positions[i], n = m.normals[i];
        if (n.y > 0.5f) {
            // +z (the bow of a carrier) at the top of the texture, +x to the right.
            m.uvs[i] = {p.x + 0.5f, (0.5f - p.z) * top_v};
        } else {
            const float along = std::abs(n.x) > 0.5f ? p.z + 0.5f : p.x + 0.5f;
            m.uvs[i] = {along, top_v + (0.5f - p.y) * (1.0f - top_v) * 0.9f + (1.0f - top_v) * 0.05f};
        }
    }
    return m;
}

constexpr int k_pad_size = 256, k_pad_deck = 224;  // the deck's rows; the sides' band below
constexpr int k_deck_width = 128, k_deck_length = 832, k_deck_rows = 896;

const Color k_white{0.95f, 0.95f, 0.92f, 1};
const Color k_yellow{0.98f, 0.78f, 0.12f, 1};
const Color k_dark{0.12f, 0.13f, 0.14f, 1};

Image make_pad() {
    Painter canvas(k_pad_size, k_pad_size);
    const float s = k_pad_deck;
    canvas.fill(box_shape(0, 0, s, s), rgba(0.2f, 0.24f, 0.23f));
    // Hazard-striped edges, then the white circle and the H.
    const float edge = 14;
    stripes(canvas, {0, 0, s, edge}, 28, k_yellow, k_dark);
    stripes(canvas, {0, s - edge, s, edge}, 28, k_yellow, k_dark);
    for (float x : {0.0f, s - edge})
        for (float y = edge; y < s - edge; y += 28) {
            canvas.fill(box_shape(x, y, x + edge, std::min(y + 14, s - edge)), k_yellow);
            canvas.fill(box_shape(x, y + 14, x + edge, std::min(y + 28, s - edge)), k_dark);
        }
    const Vec2 c{s * 0.5f, s * 0.5f};
    canvas.fill(ring(c, 78, 9), k_white);
    canvas.fill(box_shape(c.x - 40, c.y - 50, c.x - 22, c.y + 50), k_white);
    canvas.fill(box_shape(c.x + 22, c.y - 50, c.x + 40, c.y + 50), k_white);
    canvas.fill(box_shape(c.x - 22, c.y - 9, c.x + 22, c.y + 9), k_white);
    // The sides: the same stripes.
    stripes(canvas, {0, s, float(k_pad_size), float(k_pad_size) - s}, 32, k_yellow, k_dark);
    return canvas.take();
}

Image make_deck() {
    Painter canvas(k_deck_width, k_deck_rows);
    const float w = k_deck_width, l = k_deck_length;
    canvas.fill(box_shape(0, 0, w, l), rgba(0.3f, 0.32f, 0.34f));
    // Edge lines, and a dashed centre line from the bow to the touchdown area.
    canvas.fill(box_shape(5, 0, 9, l), k_white);
    canvas.fill(box_shape(w - 9, 0, w - 5, l), k_white);
    for (float y = 24; y < l - 220; y += 56)
        canvas.fill(box_shape(w * 0.5f - 2, y, w * 0.5f + 2, y + 30), k_white);
    // Touchdown bars across the stern half, in yellow.
    for (float y = l - 330; y < l - 150; y += 36) {
        canvas.fill(box_shape(22, y, 48, y + 10), k_yellow);
        canvas.fill(box_shape(w - 48, y, w - 22, y + 10), k_yellow);
    }
    // The deck number at the stern, read by an aircraft coming in over it.
    digit(canvas, 0, {30, l - 118, 28, 60}, 7, k_white);
    digit(canvas, 7, {70, l - 118, 28, 60}, 7, k_white);
    canvas.fill(box_shape(0, l - 26, w, l - 20), k_white);
    // The hull: grey above a red waterline.
    const float top = l;
    canvas.fill(box_shape(0, top, w, float(k_deck_rows)), rgba(0.4f, 0.42f, 0.45f));
    canvas.fill(box_shape(0, float(k_deck_rows) - 16, w, float(k_deck_rows)), rgba(0.62f, 0.16f, 0.12f));
    canvas.fill(box_shape(0, top + 6, w, top + 9), k_dark);
    return canvas.take();
}

const AssetRegistration k_pad_texture{"pad", [] { return make_pad(); }};
const AssetRegistration k_pad_mesh{"pad", [] { return marked_box(float(k_pad_deck) / float(k_pad_size)); }};
const AssetRegistration k_deck_texture{"deck", [] { return make_deck(); }};
const AssetRegistration k_deck_mesh{"deck",
                                    [] { return marked_box(float(k_deck_length) / float(k_deck_rows)); }};

}  // namespace

}  // namespace rf
