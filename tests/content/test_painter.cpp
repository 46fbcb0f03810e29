// The painter skips tiles its shape cannot reach; what it paints must be what painting every pixel
// paints, edges and thin strokes included.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/painter.h"

namespace rf {
namespace {

using namespace shapes;

// Every pixel evaluated, with the painter's own coverage and "over" rule.
Image paint_every_pixel(int w, int h, const std::vector<std::pair<Shape, Color>>& layers) {
    std::vector<Color> px(size_t(w * h), Color{0, 0, 0, 0});
    for (const auto& [shape, src0] : layers)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float coverage =
                    std::clamp(0.5f - shape({float(x) + 0.5f, float(y) + 0.5f}), 0.0f, 1.0f);
                if (coverage <= 0) continue;
                Color src = src0;
                src.a *= coverage;
                Color& dst = px[size_t(y * w + x)];
                const float a = src.a + dst.a * (1 - src.a);
                if (a <= 0) continue;
                dst.r = (src.r * src.a + dst.r * dst.a * (1 - src.a)) / a;
                dst.g = (src.g * src.a + dst.g * dst.a * (1 - src.a)) / a;
                dst.b = (src.b * src.a + dst.b * dst.a * (1 - src.a)) / a;
                dst.a = a;
            }
    Image out = Painter(w, h).take();
    for (size_t i = 0; i < px.size(); ++i) {
        const auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        out.rgba[4 * i] = byte(px[i].r);
        out.rgba[4 * i + 1] = byte(px[i].g);
        out.rgba[4 * i + 2] = byte(px[i].b);
        out.rgba[4 * i + 3] = byte(px[i].a);
    }
    return out;
}

TEST(Painter, TiledPaintingMatchesPaintingEveryPixel) {
    const Vec2 c{61, 47};
    const std::vector<std::pair<Shape, Color>> layers = {
        {circle(c, 40), rgba(0.1f, 0.2f, 0.3f, 0.8f)},
        {ring(c, 33, 1.5f), rgba(1, 1, 1, 0.5f)},
        {segment({3, 90}, {118, 2}, 0.6f), rgba(1, 0, 0)},  // thinner than a pixel
        {arc(c, 25, 4, 300, 420), rgba(0, 1, 0, 0.7f)},
        {subtract(rounded_rect({10, 10, 50, 30}, 6), circle({35, 25}, 9)), rgba(0, 0, 1)},
        {polygon({{90, 60}, {119, 93}, {70, 90}}), rgba(1, 1, 0, 0.9f)},
        {unite(circle({5, 5}, 3), circle({117, 93}, 2)), rgba(1, 0, 1)},  // corners, partial tiles
    };
    Painter tiled(122, 95);  // not a multiple of the tile size
    for (const auto& [shape, color] : layers) tiled.fill(shape, color);
    const Image expected = paint_every_pixel(122, 95, layers);
    const Image got = tiled.take();
    ASSERT_EQ(got.rgba.size(), expected.rgba.size());
    for (size_t i = 0; i < got.rgba.size(); ++i)
        ASSERT_EQ(int(got.rgba[i]), int(expected.rgba[i])) << "pixel " << i / 4 / 122 << "," << i / 4 % 122;
}

}  // namespace
}  // namespace rf
