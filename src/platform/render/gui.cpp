// The GUI pass draw list and the gui:: functions that on_gui hooks call.
#include "platform/render/gui.h"

namespace rf {

// Records draw calls as a list of overlay items, each with its own copy of the colour and matrix
// current at the time of the call, so later changes leave earlier items alone. Starting a pass
// empties the list and opens it; each hook then resets only the colour and matrix, keeping what
// earlier hooks drew. Ending the pass closes the list but leaves it readable until the next pass
// or an app reset.
void Gui::begin_gui() {
    items_.clear();
    color = {};
    matrix = {};
    in_pass_ = true;
}

void Gui::before_gui_hook() {
    color = {};
    matrix = {};
}

void Gui::app_reset() {
    items_.clear();
    color = {};
    matrix = {};
    in_pass_ = false;
}

void Gui::draw(Rect rect, std::shared_ptr<const Image> image) {
    // Tested before the pass check, so an empty image is dropped without a warning even outside
    // the pass.
    if (!image) return;
    if (!in_pass_) {
        log_warning("gui: draw_texture called outside the GUI pass (draw from on_gui); ignored");
        return;
    }
    OverlayQuad quad;
    quad.rect = rect;
    quad.texture = std::move(image);
    quad.color = color;
    quad.transform = matrix;
    items_.push_back(std::move(quad));
}

void Gui::draw_text(Rect rect, std::string text, float size, TextAnchor alignment) {
    if (!in_pass_) {
        log_warning("gui: draw_text called outside the GUI pass (draw from on_gui); ignored");
        return;
    }
    OverlayText t;
    t.text = std::move(text);
    t.rect = rect;
    t.size = size;
    t.color = color;
    t.alignment = alignment;
    t.transform = matrix;
    items_.push_back(std::move(t));
}

void Gui::draw_box(Rect rect) {
    if (!in_pass_) return;
    OverlayQuad quad;
    quad.rect = rect;
    quad.color = color;
    quad.transform = matrix;
    items_.push_back(std::move(quad));
}

RF_SERVICE(Gui, 85)

namespace gui {
namespace {
// Looked up on each call, so the free functions follow whichever engine is current.
Gui& pass() {
    return Engine::current().service<Gui>();
}
}  // namespace

void draw_texture(Rect rect, const TextureRef& texture) {
    pass().draw(rect, texture.image());
}
void draw_texture(Rect rect, std::shared_ptr<const Image> image) {
    pass().draw(rect, std::move(image));
}
void draw_text(Rect rect, std::string text, float size, TextAnchor alignment) {
    pass().draw_text(rect, std::move(text), size, alignment);
}
void draw_box(Rect rect) {
    pass().draw_box(rect);
}
Color color() {
    return pass().color;
}
void set_color(Color tint) {
    pass().color = tint;
}
Affine2 matrix() {
    return pass().matrix;
}
void set_matrix(const Affine2& m) {
    pass().matrix = m;
}
void rotate_around_pivot(float angle_degrees, Vec2 pivot) {
    Gui& g = pass();
    // The new turn goes on the left, so it applies after the transform already set and the pivot
    // stays in GUI pixels whatever was turned before.
    g.matrix = Affine2::rotation_about(angle_degrees, pivot) * g.matrix;
}
int screen_width() {
    return Engine::current().service<Screen>().width();
}
int screen_height() {
    return Engine::current().service<Screen>().height();
}
}  // namespace gui

}  // namespace rf
