// Menu and HUD control textures: button (normal, pressed, disabled) and panel backgrounds, icons (white, for
// tinting), a white pixel and a debugging checker.
#include <algorithm>

#include "content/painter.h"
#include "platform/scene/assets.h"

namespace rf {

namespace {

using namespace shapes;

constexpr int k_icon = 64;
const Color k_white{1, 1, 1, 1};

Image icon(const Shape& shape) {
    Painter canvas(k_icon, k_icon);
    canvas.fill(shape, k_white);
    return canvas.take();
}

// A shape grown by `by` pixels, for cut-outs that leave a gap around what is drawn over them.
Shape grow(Shape shape, float by) {
    return [shape = std::move(shape), by](Vec2 p) { return shape(p) - by; };
}

// The buttons are nine-slice images: 24 texture pixels at each side hold the rounded corners and the
// rim (the scenes' border), the middle stretches. Light, so the widget's colour tints them.
// 52 high: 24 + 24 border rows leave 4 in the middle, so the smallest buttons (52 units) draw it
// unscaled and no mip level blurs the rim into the transparent surround.
constexpr int k_button_w = 128, k_button_h = 52;

Color shade(float top, float bottom, float y, float from, float to, float alpha = 1) {
    const float t = std::clamp((y - from) / (to - from), 0.0f, 1.0f);
    const float v = top + (bottom - top) * t;
    return rgba(v, v, v * 1.02f, alpha);
}

void button_outline(Painter& canvas, float alpha) {
    canvas.fill(rounded_rect({0.5f, 0.5f, float(k_button_w) - 1, float(k_button_h) - 1}, 21),
                rgba(0.08f, 0.08f, 0.1f, alpha));
}

// Raised: a body over a darker lip along its bottom edge, a gloss across its top half.
Image make_button() {
    Painter canvas(k_button_w, k_button_h);
    button_outline(canvas, 0.45f);
    canvas.fill(rounded_rect({2, 7, 124, 43}, 20), rgba(0.52f, 0.52f, 0.55f));
    const Shape body = rounded_rect({2, 2, 124, 44}, 20);
    canvas.fill(body, [](Vec2 p) { return shade(1.0f, 0.8f, p.y, 2, 46); });
    // The gloss follows the body's own outline, so each slice carries the same band.
    canvas.fill([body](Vec2 p) { return std::max(body(p) + 3, p.y - 20); }, rgba(1, 1, 1, 0.22f));
    return canvas.take();
}

// Pressed: the body sits down on its lip, darker, with a shadow under its top edge.
Image make_button_pressed() {
    Painter canvas(k_button_w, k_button_h);
    button_outline(canvas, 0.45f);
    canvas.fill(rounded_rect({2, 7, 124, 43}, 20), [](Vec2 p) { return shade(0.72f, 0.66f, p.y, 7, 50); });
    canvas.fill(rounded_rect({8, 9, 112, 6}, 3), rgba(0, 0, 0, 0.16f));
    return canvas.take();
}

// Not interactable: flat, grey and see-through, so its label reads as unavailable.
Image make_button_disabled() {
    Painter canvas(k_button_w, k_button_h);
    button_outline(canvas, 0.25f);
    canvas.fill(rounded_rect({2, 7, 124, 43}, 20), rgba(0.6f, 0.6f, 0.62f, 0.7f));
    return canvas.take();
}

// Dialog and page panels, drawn untinted: a light rim round a dark navy body shaded towards the
// bottom, over a soft shadow. 40 texture pixels at each side are the border.
Image make_panel() {
    Painter canvas(128, 128);
    canvas.fill(rounded_rect({0, 3, 128, 125}, 30), rgba(0, 0, 0, 0.3f));
    canvas.fill(rounded_rect({2, 1, 124, 123}, 28), rgba(0.72f, 0.82f, 1.0f, 0.92f));
    canvas.fill(rounded_rect({5, 4, 118, 117}, 25), [](Vec2 p) {
        const float t = std::clamp((p.y - 4) / 117.0f, 0.0f, 1.0f);
        return rgba(0.1f - 0.05f * t, 0.14f - 0.07f * t, 0.26f - 0.12f * t, 0.94f);
    });
    canvas.fill(rounded_rect({12, 8, 104, 3}, 1.5f), rgba(1, 1, 1, 0.14f));
    return canvas.take();
}

Shape speaker() {
    return polygon({{8, 24}, {18, 24}, {32, 12}, {32, 52}, {18, 40}, {8, 40}});
}

Shape music_note() {
    Shape note = unite(circle({22, 46}, 7), circle({46, 40}, 7));
    note = unite(note, segment({27, 46}, {27, 14}, 4));
    note = unite(note, segment({51, 40}, {51, 8}, 4));
    return unite(note, polygon({{25, 12}, {53, 5}, {53, 13}, {25, 20}}));
}

Shape chevron(float x) {
    return unite(segment({x, 16}, {x + 16, 32}, 7), segment({x + 16, 32}, {x, 48}, 7));
}

Shape slashed(Shape shape) {
    const Shape slash = segment({10, 54}, {54, 10}, 5);
    return unite(subtract(std::move(shape), grow(slash, 3)), slash);
}

Shape star() {
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i)
        points.push_back(on_circle({32, 34}, i % 2 ? 12.0f : 29.0f, -90.0f + 36.0f * float(i)));
    return polygon(points);
}

Shape padlock() {
    Shape body = rounded_rect({14, 28, 36, 28}, 4);
    body = subtract(body, unite(circle({32, 38}, 4.5f), segment({32, 40}, {32, 48}, 4)));
    return unite(body, arc({32, 28}, 11, 5, 180, 360));
}

Image make_white() {
    Image image;
    image.width = image.height = 1;
    image.rgba = {255, 255, 255, 255};
    return image;
}

// Magenta and black squares of 8 pixels: impossible to mistake for real content.
Image make_checker() {
    Image image;
    image.width = image.height = 64;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool on = ((x / 8) + (y / 8)) % 2 == 0;
            image.rgba.insert(image.rgba.end(), {uint8_t(on ? 255 : 0), 0, uint8_t(on ? 255 : 0), 255});
        }
    }
    return image;
}

const AssetRegistration k_button{"button", [] { return make_button(); }};
const AssetRegistration k_button_pressed{"button_pressed", [] { return make_button_pressed(); }};
const AssetRegistration k_button_disabled{"button_disabled", [] { return make_button_disabled(); }};
const AssetRegistration k_panel{"panel", [] { return make_panel(); }};
const AssetRegistration k_pause{
    "icon_pause", [] {
        return icon(unite(rounded_rect({16, 12, 11, 40}, 3), rounded_rect({37, 12, 11, 40}, 3)));
    }};
const AssetRegistration k_play{"icon_play", [] { return icon(polygon({{20, 12}, {52, 32}, {20, 52}})); }};
const AssetRegistration k_sound_on{
    "icon_sound_on", [] {
        return icon(unite(speaker(), unite(arc({32, 32}, 10, 4, -45, 45), arc({32, 32}, 19, 4, -50, 50))));
    }};
const AssetRegistration k_sound_off{
    "icon_sound_off", [] {
        return icon(unite(speaker(), unite(segment({40, 24}, {56, 40}, 4), segment({56, 24}, {40, 40}, 4))));
    }};
const AssetRegistration k_music_on{"icon_music_on", [] { return icon(music_note()); }};
const AssetRegistration k_music_off{"icon_music_off", [] { return icon(slashed(music_note())); }};
const AssetRegistration k_lock{"icon_lock", [] { return icon(padlock()); }};
const AssetRegistration k_boost_1{"icon_boost_1", [] { return icon(chevron(24)); }};
const AssetRegistration k_boost_2{"icon_boost_2", [] { return icon(unite(chevron(14), chevron(32))); }};
const AssetRegistration k_fuel{
    "icon_fuel", [] {
        return icon(unite(circle({32, 40}, 15), polygon({{32, 5}, {46.5f, 35}, {17.5f, 35}})));
    }};
const AssetRegistration k_star{"icon_star", [] { return icon(star()); }};
const AssetRegistration k_white_pixel{"white", [] { return make_white(); }};
const AssetRegistration k_checker{"checker", [] { return make_checker(); }};

}  // namespace

}  // namespace rf
