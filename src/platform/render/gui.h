// The immediate-mode GUI pass: components draw from their on_gui hooks in GUI pixels (origin
// top-left, y down). The pass records a draw list that the renderer draws over everything.
// Every on_gui hook starts with a white tint and the identity matrix; what a hook changes and does
// not put back affects the rest of that hook only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/render/render.h"

namespace rf {

class Gui : public Service {
  public:
    explicit Gui(Engine& engine) : Service(engine) {}

    // What this frame's pass drew so far (the whole pass once it has ended).
    const std::vector<OverlayItem>& draw_list() const { return items_; }
    bool in_pass() const { return in_pass_; }

    void draw(Rect rect, std::shared_ptr<const Image> image);
    void draw_text(Rect rect, std::string text, float size, TextAnchor alignment);
    void draw_box(Rect rect);
    Color color = {};
    Affine2 matrix = {};

    void begin_gui() override;
    void before_gui_hook() override;
    void end_gui() override { in_pass_ = false; }
    void app_reset() override;

  private:
    std::vector<OverlayItem> items_;
    bool in_pass_ = false;
};

namespace gui {
// Draws the image stretched into the rect (GUI pixels), tinted and transformed by the current
// colour and matrix. An empty texture draws nothing.
void draw_texture(Rect rect, const TextureRef& texture);
void draw_texture(Rect rect, std::shared_ptr<const Image> image);
// Text in the UI font, `size` pixels a line, in the current colour; '\n' breaks lines.
void draw_text(Rect rect, std::string text, float size, TextAnchor alignment = TextAnchor::upper_left);
// A plain box filled with the current colour.
void draw_box(Rect rect);
Color color();
void set_color(Color tint);
Affine2 matrix();
void set_matrix(const Affine2& matrix);
// Turns all following drawing by degrees about a GUI pixel point; positive is clockwise on screen.
void rotate_around_pivot(float angle_degrees, Vec2 pivot);
int screen_width();
int screen_height();
}  // namespace gui

}  // namespace rf
