// Textures drawn smaller than they are read their mip levels: the mean of what they shrink.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "support/gl_window.h"

namespace rf {
namespace {

constexpr int k_width = 96, k_height = 64;

class GlTexturesTest : public test::GlWindowTest<k_width, k_height> {};

// Red and blue texels alternating, `width` x `height`.
std::shared_ptr<const Image> checker(int width, int height) {
    auto image = std::make_shared<Image>();
    image->width = width;
    image->height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool red = (x + y) % 2 == 0;
            image->rgba.insert(image->rgba.end(), {uint8_t(red ? 255 : 0), 0, uint8_t(red ? 0 : 255), 255});
        }
    return image;
}

TEST_F(GlTexturesTest, AShrunkTextureShowsTheMeanOfItsTexelsWhateverItsSize) {
    // Even sides, odd ones, one that reaches 1 long before the other: each needs every level down to
    // 1x1 or it draws nothing.
    for (const auto& [w, h] : {std::pair{64, 64}, std::pair{96, 30}, std::pair{45, 21}, std::pair{75, 3}}) {
        SCOPED_TRACE(str(w, "x", h));
        OverlayQuad quad;
        quad.rect = {40, 28, 4, 4};
        quad.texture = checker(w, h);
        quad.color = {1, 1, 1, 1};
        RenderFrame frame;
        frame.width = k_width;
        frame.height = k_height;
        frame.overlay = {quad};
        const Image image = draw(frame);
        const uint8_t* p = &image.rgba[(size_t(30) * k_width + 42) * 4];
        // Half red, half blue (odd sides are a texel off half).
        EXPECT_NEAR(p[0], 128, 12);
        EXPECT_EQ(p[1], 0);
        EXPECT_NEAR(p[2], 128, 12);
    }
}

}  // namespace
}  // namespace rf
