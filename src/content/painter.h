// A small anti-aliased 2D painter for textures drawn by code. Shapes are signed distance functions
// in pixels (negative inside); pixel centres sit at (x + 0.5, y + 0.5), y down, row 0 at the top.
#pragma once
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/asset_data.h"

namespace rf {

namespace shapes {
using Shape = std::function<float(Vec2)>;
}  // namespace shapes

class Painter {
  public:
    Painter(int width, int height);  // transparent black

    // Paints `color` over the canvas where the shape covers each pixel (one-pixel soft edge).
    void fill(const shapes::Shape& shape, Color color);
    // Same with a colour picked per pixel (gradients, shading).
    void fill(const shapes::Shape& shape, const std::function<Color(Vec2)>& color);

    int width() const { return width_; }
    int height() const { return height_; }
    Image take() const;

  private:
    void fill_tile(const shapes::Shape& shape, const std::function<Color(Vec2)>& color, int x0, int y0,
                   int x1, int y1);

    int width_, height_;
    std::vector<Color> pixels_;
};

namespace shapes {

Shape circle(Vec2 center, float radius);
// Band of `thickness` centred on the circle.
Shape ring(Vec2 center, float radius, float thickness);
// Band along a circle from angle `from` to `to` (degrees, clockwise from +x on screen), round ends.
Shape arc(Vec2 center, float radius, float thickness, float from, float to);
Shape rounded_rect(Rect rect, float corner_radius);
// Stroke from a to b with round ends.
Shape segment(Vec2 a, Vec2 b, float thickness);
// Any simple polygon, either winding.
Shape polygon(std::vector<Vec2> points);
Shape unite(Shape a, Shape b);
Shape subtract(Shape from, Shape cut);

// Point at `radius` from `center` at `degrees` clockwise from +x (y down).
Vec2 on_circle(Vec2 center, float radius, float degrees);
Color rgba(float r, float g, float b, float a = 1.0f);

}  // namespace shapes

}  // namespace rf
