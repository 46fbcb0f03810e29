// Flight-screen textures: joystick handle, radar face and blips, heading marker, compass,
// speed dial and needle.
// The dial's scale runs clockwise from 135 degrees (lower left) to 405 degrees (lower right),
// measured clockwise from the right-pointing needle, so a scene sets stopAngle 135, topSpeedAngle 405.
#include <algorithm>
#include <cmath>

#include "content/painter.h"
#include "platform/scene/assets.h"

namespace rf {

namespace {

using namespace shapes;

constexpr float k_dial_start = 135.0f;
constexpr float k_dial_end = 405.0f;

// A round knob lit from the upper left, with a dark rim and a soft drop shadow.
Image make_handle() {
    Painter canvas(128, 128);
    const Vec2 c{64, 64};
    canvas.fill(circle(c + Vec2(0, 3), 60), rgba(0, 0, 0, 0.25f));
    canvas.fill(circle(c, 58), rgba(0.15f, 0.15f, 0.18f));
    canvas.fill(circle(c, 52), [c](Vec2 p) {
        const float light = std::clamp(1.0f - glm::length(p - (c + Vec2(-18, -18))) / 90.0f, 0.0f, 1.0f);
        return rgba(0.45f + 0.5f * light, 0.47f + 0.5f * light, 0.52f + 0.45f * light);
    });
    canvas.fill(ring(c, 30, 3), rgba(0.25f, 0.25f, 0.3f, 0.6f));
    return canvas.take();
}

// Round and translucent: a dark green disk, range rings, cross hairs and a bright rim.
Image make_radar() {
    Painter canvas(256, 256);
    const Vec2 c{128, 128};
    canvas.fill(circle(c, 126), rgba(0.02f, 0.18f, 0.08f, 0.55f));
    canvas.fill(ring(c, 84, 1.5f), rgba(0.3f, 1.0f, 0.5f, 0.35f));
    canvas.fill(ring(c, 42, 1.5f), rgba(0.3f, 1.0f, 0.5f, 0.35f));
    canvas.fill(segment({8, 128}, {248, 128}, 1.5f), rgba(0.3f, 1.0f, 0.5f, 0.3f));
    canvas.fill(segment({128, 8}, {128, 248}, 1.5f), rgba(0.3f, 1.0f, 0.5f, 0.3f));
    canvas.fill(ring(c, 124, 4), rgba(0.4f, 1.0f, 0.6f, 0.9f));
    return canvas.take();
}

// A dot in the middle of a mostly clear square. The radar offsets a blip by half the texture's
// pixel size but draws it 5 % of the screen width wide, so 64 pixels centre the dot on its spot
// on a 1280-pixel-wide screen and keep it close elsewhere.
Image make_blip(Color color) {
    Painter canvas(64, 64);
    canvas.fill(circle({32, 32}, 12), rgba(0, 0, 0, 0.7f));
    canvas.fill(circle({32, 32}, 9.5f), color);
    return canvas.take();
}

// An arrow pointing up (the aircraft's nose), white with a dark outline.
Image make_heading() {
    Painter canvas(32, 32);
    const std::vector<Vec2> arrow{{16, 2}, {29, 29}, {16, 22}, {3, 29}};
    canvas.fill(polygon(arrow), rgba(0, 0, 0, 0.8f));
    canvas.fill([outline = polygon(arrow)](Vec2 p) { return outline(p) + 2.0f; }, rgba(1, 1, 1));
    return canvas.take();
}

// A compass rose: ring with ticks every 30 degrees and a red north pointer.
Image make_compass() {
    Painter canvas(128, 128);
    const Vec2 c{64, 64};
    canvas.fill(ring(c, 58, 3), rgba(1, 1, 1, 0.85f));
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) * 30.0f;
        const float inner = i % 3 == 0 ? 44.0f : 50.0f;
        canvas.fill(segment(on_circle(c, inner, a), on_circle(c, 56, a), 2.5f), rgba(1, 1, 1, 0.85f));
    }
    canvas.fill(polygon({{64, 4}, {72, 26}, {56, 26}}), rgba(0.95f, 0.15f, 0.1f));
    canvas.fill(circle(c, 4), rgba(1, 1, 1, 0.85f));
    return canvas.take();
}

// Dark face, rim, major ticks at each tenth of the scale and minor ones between, red top end.
Image make_dial() {
    Painter canvas(256, 256);
    const Vec2 c{128, 128};
    canvas.fill(circle(c, 126), rgba(0.05f, 0.06f, 0.08f, 0.85f));
    canvas.fill(ring(c, 123, 5), rgba(0.75f, 0.78f, 0.82f));
    canvas.fill(arc(c, 104, 8, k_dial_end - 40.0f, k_dial_end), rgba(0.9f, 0.15f, 0.1f, 0.9f));
    for (int i = 0; i <= 50; ++i) {
        const float a = k_dial_start + (k_dial_end - k_dial_start) * float(i) / 50.0f;
        const bool major = i % 5 == 0;
        canvas.fill(
            segment(on_circle(c, major ? 92.0f : 102.0f, a), on_circle(c, 112, a), major ? 5.0f : 2.0f),
            rgba(1, 1, 1, 0.95f));
    }
    canvas.fill(circle(c, 10), rgba(0.3f, 0.32f, 0.36f));
    return canvas.take();
}

// Points right from its left end; the lower edge is the axis the dial turns it about.
Image make_needle() {
    Painter canvas(128, 16);
    canvas.fill(polygon({{0, 2}, {126, 14}, {126, 16}, {0, 16}}), rgba(1.0f, 0.3f, 0.1f));
    return canvas.take();
}

const AssetRegistration k_handle{"handle", [] { return make_handle(); }};
const AssetRegistration k_radar{"radar", [] { return make_radar(); }};
const AssetRegistration k_blip_red{"blip_red", [] { return make_blip(rgba(1.0f, 0.2f, 0.15f)); }};
const AssetRegistration k_blip_green{"blip_green", [] { return make_blip(rgba(0.2f, 1.0f, 0.3f)); }};
const AssetRegistration k_blip_blue{"blip_blue", [] { return make_blip(rgba(0.25f, 0.5f, 1.0f)); }};
const AssetRegistration k_blip_yellow{"blip_yellow", [] { return make_blip(rgba(1.0f, 0.9f, 0.2f)); }};
const AssetRegistration k_blip_white{"blip_white", [] { return make_blip(rgba(1, 1, 1)); }};
const AssetRegistration k_heading{"heading", [] { return make_heading(); }};
const AssetRegistration k_compass{"compass", [] { return make_compass(); }};
const AssetRegistration k_dial{"dial", [] { return make_dial(); }};
const AssetRegistration k_needle{"needle", [] { return make_needle(); }};

}  // namespace

}  // namespace rf
