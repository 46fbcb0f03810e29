// The cameras' post pass: anti-aliasing softens the steps of a hard edge, and a render scale draws the
// 3D scene at a smaller size stretched over the screen while the overlay stays at full size.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "support/gl_window.h"
#include "support/mesh_shapes.h"

namespace rf {
namespace {

constexpr int k_width = 200, k_height = 150;

int grey(const Image& image, int x, int y) {
    return image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + 1];
}

class PostPassTest : public test::GlWindowTest<k_width, k_height> {
  protected:
    // A white slab tilted 8 degrees, filling the lower half over black: one long, shallow edge whose
    // pixels, drawn plainly, are all black or white.
    static RenderFrame edge_frame(int width = k_width, int height = k_height) {
        static auto box = test::unit_box();
        RenderFrame frame;
        frame.width = width;
        frame.height = height;
        frame.lighting.fog = false;
        CameraView camera;
        camera.clear_color = {0, 0, 0, 1};
        camera.far_clip = 100;
        MeshDraw slab;
        slab.mesh = box;
        slab.model = glm::scale(
            glm::rotate(glm::translate(Mat4(1.0f), Vec3(0, -2.0f, 6)), glm::radians(8.0f), Vec3(0, 0, 1)),
            Vec3(20, 4, 1));
        slab.material.color = {1, 1, 1, 1};
        slab.material.lit = false;
        camera.draws.push_back(slab);
        frame.cameras.push_back(camera);
        return frame;
    }
};

struct EdgeCount {
    int soft = 0;  // pixels between the two colours
    int hard = 0;  // vertical neighbours that jump from black to white at once
};

EdgeCount count_edge(const Image& image) {
    EdgeCount n;
    for (int x = 4; x < image.width - 4; ++x)
        for (int y = 4; y < image.height - 4; ++y) {
            const int v = grey(image, x, y);
            n.soft += v > 40 && v < 215;
            n.hard += std::abs(grey(image, x, y + 1) - v) > 215;
        }
    return n;
}

TEST_F(PostPassTest, AntiAliasingSoftensTheStepsOfAnEdge) {
    RenderFrame frame = edge_frame();
    const EdgeCount plain = count_edge(draw(frame));
    frame.antialias = true;
    const EdgeCount smoothed = count_edge(draw(frame));
    // Drawn plainly, every column crosses the edge in one hard step.
    EXPECT_LE(plain.soft, 4);
    EXPECT_GE(plain.hard, k_width - 16);
    EXPECT_GE(smoothed.soft, k_width / 3) << "the edge has in-between pixels";
    EXPECT_LE(smoothed.hard, plain.hard * 2 / 3) << "fewer columns step at once";
}

TEST_F(PostPassTest, AntiAliasingLeavesFlatAreasAlone) {
    RenderFrame frame = edge_frame();
    frame.antialias = true;
    const Image image = draw(frame);
    EXPECT_EQ(grey(image, k_width / 2, 5), 0);
    EXPECT_EQ(grey(image, k_width / 2, k_height - 5), 255);
}

// Where the edge crosses mid-grey in each column (sub-pixel), from the top.
std::vector<float> edge_line(const Image& image) {
    std::vector<float> line;
    for (int x = 4; x < image.width - 4; ++x)
        for (int y = 4; y < image.height - 5; ++y) {
            const int a = grey(image, x, y), b = grey(image, x, y + 1);
            if (a < 128 && b >= 128) {
                line.push_back(float(y) + float(128 - a) / float(b - a));
                break;
            }
        }
    return line;
}

TEST_F(PostPassTest, AntiAliasingAlsoSmoothsASceneDrawnSmallerAndStretched) {
    RenderFrame frame = edge_frame();
    frame.render_scale = 0.5f;
    const Image stretched = draw(frame);
    frame.antialias = true;
    const Image smoothed = draw(frame);
    const std::vector<float> plain = edge_line(stretched), smooth = edge_line(smoothed);
    ASSERT_EQ(plain.size(), size_t(k_width - 8));
    ASSERT_EQ(smooth.size(), plain.size());
    // The true edge falls evenly; stretched, it falls in steps of two pixels softened over two
    // columns. Smoothed along the edge, the steps spread out.
    auto worst_step = [](const std::vector<float>& line) {
        float worst = 0;
        for (size_t i = 1; i < line.size(); ++i) worst = std::max(worst, std::abs(line[i] - line[i - 1]));
        return worst;
    };
    EXPECT_GT(worst_step(plain), 0.7f) << "stretching alone leaves the steps";
    EXPECT_LT(worst_step(smooth), worst_step(plain) * 0.75f);
    // Away from the edge the picture is the stretched one.
    EXPECT_EQ(grey(smoothed, k_width / 2, 5), grey(stretched, k_width / 2, 5));
    EXPECT_EQ(grey(smoothed, k_width / 2, k_height - 5), grey(stretched, k_width / 2, k_height - 5));
}

TEST_F(PostPassTest, ARenderScaleDrawsTheSceneSmallerAndTheTextAtFullSize) {
    OverlayText text;
    text.text = "Ring 7";
    text.rect = {20, 10, 120, 30};
    text.size = 24;
    text.color = {1, 0.8f, 0.2f, 1};
    RenderFrame full = edge_frame();
    full.overlay.push_back(text);
    RenderFrame scaled = full;
    scaled.render_scale = 0.5f;
    const Image sharp = draw(full), stretched = draw(scaled);
    // The same scene drawn at half the size, stretched by hand as the GPU's bilinear filter does.
    const Image half = draw(edge_frame(k_width / 2, k_height / 2));
    ASSERT_EQ(half.width, k_width / 2);
    auto upscaled = [&](int x, int y) {
        const float sx = std::clamp((float(x) + 0.5f) / 2 - 0.5f, 0.0f, float(half.width - 1));
        const float sy = std::clamp((float(y) + 0.5f) / 2 - 0.5f, 0.0f, float(half.height - 1));
        const int x0 = int(sx), y0 = int(sy), x1 = std::min(x0 + 1, half.width - 1),
                  y1 = std::min(y0 + 1, half.height - 1);
        const float fx = sx - float(x0), fy = sy - float(y0);
        const float top = float(grey(half, x0, y0)) * (1 - fx) + float(grey(half, x1, y0)) * fx;
        const float bottom = float(grey(half, x0, y1)) * (1 - fx) + float(grey(half, x1, y1)) * fx;
        return top * (1 - fy) + bottom * fy;
    };
    int worst_scene = 0, differs_from_sharp = 0;
    for (int y = 45; y < k_height; ++y)  // below the text
        for (int x = 0; x < k_width; ++x) {
            worst_scene = std::max(worst_scene, int(std::abs(float(grey(stretched, x, y)) - upscaled(x, y))));
            differs_from_sharp += std::abs(grey(stretched, x, y) - grey(sharp, x, y)) > 60;
        }
    EXPECT_LE(worst_scene, 6) << "the scene is the half-size picture stretched";
    EXPECT_GT(differs_from_sharp, k_width / 4) << "and not the full-size one";
    // The text over the flat part: the same pixels as at full size.
    int worst_text = 0, text_pixels = 0;
    for (int y = 10; y < 40; ++y)
        for (int x = 20; x < 140; ++x) {
            worst_text = std::max(worst_text, std::abs(grey(stretched, x, y) - grey(sharp, x, y)));
            text_pixels += grey(sharp, x, y) > 100;
        }
    EXPECT_GT(text_pixels, 100) << "the text is drawn";
    EXPECT_LE(worst_text, 1);
}

}  // namespace
}  // namespace rf
