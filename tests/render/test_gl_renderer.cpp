// The GL renderer drawing into a hidden window (SDL's offscreen driver when there is no display).
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdio>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/backend/desktop/gl_renderer.h"
#include "platform/backend/desktop/window.h"
#include "platform/core/log.h"
#include "platform/render/font.h"
#include "support/gl_window.h"
#include "support/mesh_shapes.h"

namespace rf {
namespace {

// Draws small frames with the GL renderer and compares single pixels, or the box around the lit
// ones, with values worked out by hand. A drawing test starts from scene() or overlay_only(), adds
// boxes, cameras or overlay items, hands the frame to draw(), and reads the returned Image through
// pixel() and near(). Later tests look at the saved screenshot, the renderer's caches, its log
// lines and the window size. Many sample points are fixed pixel positions, so a new frame size
// means working them out again.
constexpr int k_width = 160, k_height = 120;

// Channels are signed ints rather than bytes, so near() can subtract two of them and get a
// negative difference.
struct Rgb {
    int r, g, b;
};

// Pixels are four bytes each, rows from the top: (2, 1) in a 160 wide image starts at byte (160 +
// 2) * 4 = 648. Nothing checks the range, so x and y must lie inside the image.
Rgb pixel(const Image& image, int x, int y) {
    const uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
    return {p[0], p[1], p[2]};
}

// Runs from 0 to 765 and is 0 for pure black only, so drawn_bounds() counts even the faintest edge
// pixel of a glyph as drawn.
int brightness(Rgb c) {
    return c.r + c.g + c.b;
}

::testing::AssertionResult near(Rgb actual, Color expected, int tolerance = 3) {
    // Floats are scaled to bytes and rounded, so 0.2, 0.4, 0.8 becomes 51, 102, 204. The tolerance
    // holds for each channel on its own, and alpha is not compared.
    Rgb e{int(std::lround(expected.r * 255)), int(std::lround(expected.g * 255)),
          int(std::lround(expected.b * 255))};
    if (std::abs(actual.r - e.r) <= tolerance && std::abs(actual.g - e.g) <= tolerance &&
        std::abs(actual.b - e.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b << ") is not (" << e.r << ", "
           << e.g << ", " << e.b << ") +-" << tolerance;
}

// The three channels differ and none is 0 or full, so the sky cannot pass for a test colour, for
// black, or for a blend that left it out.
const Color k_sky{0.2f, 0.4f, 0.8f, 1};
const Color k_red{1, 0, 0, 1};

// The matrices apply from right to left: scale first, then turn, then move. A box therefore turns
// and shrinks about its own centre, and one of scale 0.5 at z 5 reaches from 4.75 to 5.25.
Mat4 placed(Vec3 position, float heading_degrees = 0, float scale = 1) {
    Mat4 m = glm::translate(Mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(heading_degrees), Vec3(0, 1, 0));
    return glm::scale(m, Vec3(scale));
}

// Builders for the frames and boxes of the tests below. The window, the renderer and draw() come
// from the GlWindowTest base, which takes the same size as the frames.
class GlRendererTest : public test::GlWindowTest<k_width, k_height> {
  protected:
    // A frame with one camera at the origin looking along +z over the sky, fog off.
    static RenderFrame scene() {
        RenderFrame frame;
        frame.width = k_width;
        frame.height = k_height;
        frame.lighting.fog = false;
        // With a 60 degree vertical view, half the height (60 pixels) spans tan 30 = 0.577 at
        // distance 1, so one unit at distance z covers about 104 / z pixels. The box positions and
        // sample points below follow from that.
        CameraView camera;
        camera.clear_color = k_sky;
        camera.far_clip = 100;
        frame.cameras.push_back(camera);
        return frame;
    }
    // A frame of overlay items over black.
    static RenderFrame overlay_only(std::vector<OverlayItem> items) {
        RenderFrame frame = scene();
        // Without a camera no sky is painted, so the overlay lies on black, which drawn_bounds()
        // relies on to find what was drawn.
        frame.cameras.clear();
        frame.overlay = std::move(items);
        return frame;
    }
    // Boxes are unlit unless asked for, so a pixel shows the material colour exactly and can be
    // compared with a small tolerance.
    static MeshDraw box(Vec3 position, Color color, bool lit = false, float heading = 0, float scale = 1) {
        MeshDraw draw;
        draw.mesh = box_mesh();
        draw.model = placed(position, heading, scale);
        draw.material.color = color;
        draw.material.lit = lit;
        return draw;
    }
    // One mesh serves every box and, being static, lives until the process ends. A test that needs
    // a mesh to be freed has to make its own.
    static const std::shared_ptr<const MeshData>& box_mesh() {
        static auto mesh = test::unit_box();
        return mesh;
    }
};

TEST_F(GlRendererTest, UnlitBoxInFrontOfTheCameraOverTheSky) {
    RenderFrame frame = scene();
    // The front face is 4.5 away, so its half unit reaches about 104 * 0.5 / 4.5 = 11.5 pixels
    // from the middle. The corners stay sky.
    frame.cameras[0].draws.push_back(box({0, 0, 5}, k_red));
    Image image = draw(frame);
    ASSERT_EQ(image.width, k_width);
    ASSERT_EQ(image.height, k_height);
    EXPECT_TRUE(near(pixel(image, k_width / 2, k_height / 2), k_red));
    for (auto [x, y] : {std::pair{0, 0}, {k_width - 1, 0}, {0, k_height - 1}, {k_width - 1, k_height - 1}})
        EXPECT_TRUE(near(pixel(image, x, y), k_sky)) << "corner " << x << "," << y;
}

TEST_F(GlRendererTest, WorldXIsRightAndYIsUpOnScreen) {
    RenderFrame frame = scene();
    // The front face spans x 1.5 to 2.5 at distance 4.5, about 35 to 58 pixels right of the
    // middle, so the sample 40 pixels to the right hits it. A mirrored view would put it on the
    // left sample instead.
    frame.cameras[0].draws.push_back(box({2, 0, 5}, k_red));
    frame.cameras[0].draws.push_back(box({0, 1.5f, 5}, {0, 1, 0, 1}));
    Image image = draw(frame);
    EXPECT_TRUE(near(pixel(image, k_width * 3 / 4, k_height / 2), k_red));
    EXPECT_TRUE(near(pixel(image, k_width / 4, k_height / 2), k_sky));
    EXPECT_TRUE(near(pixel(image, k_width / 2, k_height / 4), {0, 1, 0, 1}));
    EXPECT_TRUE(near(pixel(image, k_width / 2, k_height * 3 / 4), k_sky));
}

TEST_F(GlRendererTest, ObjectsBehindTheCameraAreNotSeen) {
    RenderFrame frame = scene();
    // Dividing by a negative depth would still land this box on the middle pixel, so it stays
    // unseen only if geometry behind the camera is clipped.
    frame.cameras[0].draws.push_back(box({0, 0, -5}, k_red));
    EXPECT_TRUE(near(pixel(draw(frame), k_width / 2, k_height / 2), k_sky));
}

TEST_F(GlRendererTest, CameraRotationTurnsTheView) {
    RenderFrame frame = scene();
    frame.cameras[0].rotation =
        glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));  // heading 90: looks along +x
    frame.cameras[0].draws.push_back(box({5, 0, 0}, k_red));
    // Straight ahead before the turn, this box is now 90 degrees to the side, well outside the
    // half view of about 38 degrees. It would fill the middle if the rotation were ignored.
    frame.cameras[0].draws.push_back(box({0, 0, 5}, {0, 1, 0, 1}));
    EXPECT_TRUE(near(pixel(draw(frame), k_width / 2, k_height / 2), k_red));
}

TEST_F(GlRendererTest, LitBoxIsDarkerAwayFromTheLight) {
    RenderFrame frame = scene();
    frame.lighting.light_direction = {1, 0, 0};  // travelling towards +x: lights faces looking to -x
    frame.lighting.ambient = {0.2f, 0.2f, 0.2f, 1};
    // Turned 45 degrees so that a face towards -x shows on the left, one towards +x on the right.
    frame.cameras[0].draws.push_back(box({0, 0, 4}, {1, 1, 1, 1}, true, 45));
    Image image = draw(frame);
    // The box's near edge is in the middle of the screen, so ten pixels to either side fall on two
    // different faces.
    Rgb lit = pixel(image, k_width / 2 - 10, k_height / 2);
    Rgb shaded = pixel(image, k_width / 2 + 10, k_height / 2);
    EXPECT_TRUE(near(shaded, frame.lighting.ambient));
    // The left face is 45 degrees from the light and adds cos 45 = 0.7071 to the ambient 0.2. The
    // right face points away from the light, so its negative cosine must count as 0 and leave the
    // ambient alone.
    EXPECT_TRUE(near(lit, {0.2f + 0.7071f, 0.2f + 0.7071f, 0.2f + 0.7071f, 1}, 4));
}

TEST_F(GlRendererTest, FogGivesFarObjectsTheFogColour) {
    RenderFrame frame = scene();
    frame.lighting.fog = true;
    // A fraction of the far clip, not a distance: with far_clip 20 the fog starts at 10, behind
    // the first box and in front of the second.
    frame.lighting.fog_start = 0.5f;
    frame.lighting.fog_color = {0, 1, 0, 1};
    frame.cameras[0].far_clip = 20;
    frame.cameras[0].draws.push_back(box({0, 0, 5}, k_red, false, 0, 0.5f));      // before the fog starts
    frame.cameras[0].draws.push_back(box({3, 0, 19.8f}, k_red, false, 0, 0.4f));  // front face at 19.6 of 20
    Image image = draw(frame);
    EXPECT_TRUE(near(pixel(image, k_width / 2, k_height / 2), k_red));
    // 3 / 19.6 of the half-width tan: 60 degree vertical fov, 4:3 aspect.
    int far_x =
        k_width / 2 + int(std::lround(3.0f / 19.6f / (std::tan(glm::radians(30.0f)) * 4 / 3) * k_width / 2));
    // The column works out as 80 + 16 = 96, clear of the near box, which ends about 5 pixels from
    // the middle. The wide tolerance is there because the face at 19.6 is just short of full fog
    // at 20.
    EXPECT_TRUE(near(pixel(image, far_x, k_height / 2), {0, 1, 0, 1}, 20));
    EXPECT_TRUE(near(pixel(image, 0, 0), k_sky)) << "the sky is not fogged";
}

TEST_F(GlRendererTest, TransparentMeshesBlendOverOpaqueOnesWhateverTheirOrder) {
    RenderFrame frame = scene();
    MeshDraw glass = box({0, 0, 3}, {0, 0, 1, 0.5f});
    glass.material.transparent = true;
    // The glass is listed first on purpose. Drawn in list order it would blend with the sky to
    // (0.1, 0.2, 0.9) instead of with the red box behind it.
    frame.cameras[0].draws.push_back(glass);
    frame.cameras[0].draws.push_back(box({0, 0, 6}, k_red));
    EXPECT_TRUE(near(pixel(draw(frame), k_width / 2, k_height / 2), {0.5f, 0, 0.5f, 1}, 4));
}

TEST_F(GlRendererTest, TransparentMeshesBlendFarthestFirst) {
    RenderFrame frame = scene();
    MeshDraw near_glass = box({0, 0, 3}, {0, 0, 1, 0.5f});
    MeshDraw far_glass = box({0, 0, 6}, {0, 1, 0, 0.5f});
    near_glass.material.transparent = far_glass.material.transparent = true;
    // Listed nearest first, so the renderer has to sort. In list order the result would be (0.05,
    // 0.6, 0.45), far outside the tolerance.
    frame.cameras[0].draws = {near_glass, far_glass};
    // Sky, then half green, then half blue over that.
    EXPECT_TRUE(near(pixel(draw(frame), k_width / 2, k_height / 2), {0.05f, 0.35f, 0.7f, 1}, 4));
}

TEST_F(GlRendererTest, CamerasDrawInOrderIntoTheirViewports) {
    RenderFrame frame = scene();
    // Copied while the first camera has no draws, so the red box belongs to the second camera
    // alone. Its viewport is the right half, whose middle is at three quarters of the width.
    CameraView second = frame.cameras[0];
    second.viewport = {0.5f, 0, 0.5f, 1};
    second.clear_color = {1, 1, 0, 1};
    second.draws.push_back(box({0, 0, 5}, k_red));
    frame.cameras.push_back(second);
    Image image = draw(frame);
    EXPECT_TRUE(near(pixel(image, 10, 10), k_sky));
    EXPECT_TRUE(near(pixel(image, k_width - 10, 10), {1, 1, 0, 1}));
    EXPECT_TRUE(near(pixel(image, k_width * 3 / 4, k_height / 2), k_red))
        << "the box is centred in its viewport";
}

TEST_F(GlRendererTest, ACameraThatDoesNotClearDrawsOverTheOneBefore) {
    RenderFrame frame = scene();
    // At distance 1.5 the green face reaches about 35 pixels from the middle, while the red one at
    // 7.5 reaches only 7. The sample 30 pixels up is thus green from the first camera, and the red
    // middle shows that depth was cleared between the cameras.
    frame.cameras[0].draws.push_back(box({0, 0, 2}, {0, 1, 0, 1}));  // near, but its depth is cleared
    CameraView overlay_camera = frame.cameras[0];
    overlay_camera.clear = false;
    overlay_camera.clear_color = {1, 1, 0, 1};
    overlay_camera.draws = {box({0, 0, 8}, k_red)};
    frame.cameras.push_back(overlay_camera);
    Image image = draw(frame);
    EXPECT_TRUE(near(pixel(image, 2, 2), k_sky)) << "the first camera's sky is kept";
    EXPECT_TRUE(near(pixel(image, k_width / 2, k_height / 2), k_red));
    EXPECT_TRUE(near(pixel(image, k_width / 2, k_height / 2 - 30), {0, 1, 0, 1}));
}

TEST_F(GlRendererTest, TexturedQuadShowsTheImageTopRowAtTheTop) {
    // Four texels, top row first: red and green, then blue and white. Stretched over the frame,
    // each has its centre at a quarter or three quarters of the width and height, where blending
    // with its neighbours is least.
    auto image = std::make_shared<Image>(
        Image{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}});
    RenderFrame frame = scene();
    frame.cameras.clear();
    OverlayQuad quad;
    quad.rect = {0, 0, float(k_width), float(k_height)};
    quad.texture = image;
    quad.color = {1, 1, 1, 1};
    frame.overlay.push_back(quad);
    quad.texture = nullptr;
    quad.rect = {150, 110, 10, 10};
    quad.color = {0, 0, 0, 1};  // a plain tinted quad drawn later covers the corner
    frame.overlay.push_back(quad);
    Image shot = draw(frame);
    // Pixel centres sit a little off the texel centres, so some of the neighbour shows.
    EXPECT_TRUE(near(pixel(shot, k_width / 4, k_height / 4), {1, 0, 0, 1}, 8));
    EXPECT_TRUE(near(pixel(shot, k_width * 3 / 4, k_height / 4), {0, 1, 0, 1}, 8));
    EXPECT_TRUE(near(pixel(shot, k_width / 4, k_height * 3 / 4), {0, 0, 1, 1}, 8));
    EXPECT_TRUE(near(pixel(shot, k_width - 5, k_height - 5), {0, 0, 0, 1}));
}

TEST_F(GlRendererTest, QuadRotatedAboutAPivotLandsWhereTheRotationPutsIt) {
    RenderFrame frame = scene();
    frame.cameras.clear();
    OverlayQuad bar;
    bar.rect = {100, 50, 40, 10};
    bar.color = {1, 1, 1, 1};
    // Clockwise on screen about the bar's left top corner: it now hangs down from there, to the left.
    bar.transform = Affine2::rotation_about(90, {100, 50});
    // The turn takes an offset (dx, dy) from the pivot to (-dy, dx), with y down. The 40 by 10 bar
    // thus covers x 90 to 100 and y 50 to 90, which holds both white samples and neither black
    // one.
    frame.overlay.push_back(bar);
    Image image = draw(frame);
    EXPECT_TRUE(near(pixel(image, 95, 70), {1, 1, 1, 1}));
    EXPECT_TRUE(near(pixel(image, 95, 88), {1, 1, 1, 1}));
    EXPECT_TRUE(near(pixel(image, 120, 55), {0, 0, 0, 1})) << "nothing left where it was";
    EXPECT_TRUE(near(pixel(image, 105, 70), {0, 0, 0, 1}));
}

// One fill setting with sample points that must be white and points that must stay black.
struct FillCase {
    FillMethod method;
    float amount;
    std::vector<std::pair<int, int>> filled, empty;  // pixels of a 100x100 quad at (30, 10)
};

TEST_F(GlRendererTest, FillAmountShowsPartOfAQuad) {
    // The quad covers x 30 to 130, so a horizontal fill of 0.5 ends at x 80, between the samples
    // at 75 and 85. Radial fill starts at the top and goes clockwise about the centre (80, 60):
    // 0.25 is the upper right quarter, and 0.75 leaves only the upper left empty. Method none
    // ignores the amount.
    const std::vector<FillCase> cases = {
        {FillMethod::none, 0.2f, {{35, 15}, {125, 105}}, {}},
        {FillMethod::horizontal, 0.5f, {{35, 15}, {75, 105}}, {{85, 15}, {125, 105}}},
        {FillMethod::horizontal, 0, {}, {{31, 60}}},
        {FillMethod::radial, 0.25f, {{100, 30}}, {{60, 30}, {100, 90}, {60, 90}}},
        {FillMethod::radial, 0.75f, {{100, 30}, {100, 90}, {60, 90}}, {{60, 30}}},
    };
    for (const FillCase& c : cases) {
        OverlayQuad quad;
        quad.rect = {30, 10, 100, 100};
        quad.fill_method = c.method;
        quad.fill_amount = c.amount;
        Image image = draw(overlay_only({quad}));
        SCOPED_TRACE(testing::Message() << "method " << int(c.method) << " amount " << c.amount);
        for (auto [x, y] : c.filled) EXPECT_TRUE(near(pixel(image, x, y), {1, 1, 1, 1})) << x << "," << y;
        for (auto [x, y] : c.empty) EXPECT_TRUE(near(pixel(image, x, y), {0, 0, 0, 1})) << x << "," << y;
    }
}

// The box around the pixels that differ from black.
Rect drawn_bounds(const Image& image) {
    // The limits start inside out, so the first lit pixel sets all four. If none is lit, x1 stays
    // -1 and marks the image as empty.
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (brightness(pixel(image, x, y)) > 0) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    // Both ends are lit pixels, hence the + 1: columns 20 to 59 make a width of 40.
    return x1 < 0 ? Rect{} : Rect{float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
}

TEST_F(GlRendererTest, TextAppearsInsideItsRectOnly) {
    RenderFrame frame = scene();
    frame.cameras.clear();
    OverlayText text;
    text.text = "Ring 7";
    text.rect = {20, 30, 120, 40};
    text.size = 24;
    text.color = {1, 1, 1, 1};
    frame.overlay.push_back(text);
    Image image = draw(frame);
    Rect bounds = drawn_bounds(image);
    ASSERT_GT(bounds.width, 40) << "the text is drawn";
    EXPECT_GE(bounds.x, text.rect.x);
    EXPECT_GE(bounds.y, text.rect.y);
    EXPECT_LE(bounds.x + bounds.width, text.rect.x + text.rect.width);
    EXPECT_LE(bounds.y + bounds.height, text.rect.y + text.rect.height);
}

TEST_F(GlRendererTest, TextIsAlignedByItsAnchor) {
    struct Case {
        TextAnchor anchor;
        int column, row;  // 0 left/top, 1 centre, 2 right/bottom
    };
    const Case cases[] = {{TextAnchor::upper_left, 0, 0},  {TextAnchor::middle_center, 1, 1},
                          {TextAnchor::lower_right, 2, 2}, {TextAnchor::upper_right, 2, 0},
                          {TextAnchor::lower_left, 0, 2},  {TextAnchor::middle_left, 0, 1}};
    const Rect box{10, 10, 140, 100};
    for (const Case& c : cases) {
        OverlayText text;
        text.text = "HH";
        text.rect = box;
        text.size = 20;
        text.alignment = c.anchor;
        Rect b = drawn_bounds(draw(overlay_only({text})));
        SCOPED_TRACE(testing::Message() << "anchor " << int(c.anchor));
        ASSERT_GT(b.width, 0);
        // The space left over beside the text is shared out by the anchor: none of it before the
        // text for left or top, half for centre, all of it for right or bottom. Text 30 wide in
        // the 140 wide box leaves 110, so it starts 0, 55 or 110 from the left.
        float free_x = box.width - b.width, free_y = box.height - b.height;
        // The glyphs' own side bearings leave a few pixels; the anchor decides where the rest goes.
        EXPECT_NEAR(b.x - box.x, free_x * float(c.column) * 0.5f, 5);
        EXPECT_NEAR(b.y - box.y, free_y * float(c.row) * 0.5f, 6);
    }
}

TEST_F(GlRendererTest, TextIsDrawnWhereTheEnginesFontLaysItOutKerned) {
    OverlayText text;
    text.text = "AVAVA";  // every neighbour a kerned pair
    text.rect = {6, 10, 148, 100};
    text.size = 40;
    text.color = {1, 1, 1, 1};
    text.alignment = TextAnchor::middle_left;  // the pairs' kerning all shows at the right end
    const auto font = Font::overlay();
    const std::vector<TextQuad> quads = font->layout(text);
    ASSERT_EQ(quads.size(), 5u);
    // The union of the glyph rects is what the drawn pixels must match. It is taken over all
    // quads, since kerned neighbours may overlap.
    float left = quads[0].rect.x, right = left, top = quads[0].rect.y, bottom = top;
    for (const TextQuad& q : quads) {
        left = std::min(left, q.rect.x), right = std::max(right, q.rect.x + q.rect.width);
        top = std::min(top, q.rect.y), bottom = std::max(bottom, q.rect.y + q.rect.height);
    }
    float kerned = 0;
    for (size_t i = 0; i + 1 < text.text.size(); ++i) kerned += font->kerning(text.text[i], text.text[i + 1]);
    // Kerning is given at the font's own pixel size and has to be scaled to the text size before
    // it is compared with screen pixels.
    kerned *= text.size / float(font->pixel_size());
    // Without this the test could pass with kerning ignored: the right edge must shift by more
    // than twice the 2 pixel tolerance.
    ASSERT_LT(kerned, -4) << "the pairs pull together by more than the tolerance below";

    const Rect b = drawn_bounds(draw(overlay_only({text})));
    EXPECT_NEAR(b.x, left, 2);
    EXPECT_NEAR(b.x + b.width, right, 2);
    EXPECT_NEAR(b.y, top, 2);
    EXPECT_NEAR(b.y + b.height, bottom, 2);
}

TEST_F(GlRendererTest, ScreenshotWritesAPngOfTheFrameSize) {
    RenderFrame frame = scene();
    frame.cameras[0].draws.push_back(box({0, 0, 5}, k_red));
    renderer_->render(frame);
    std::string path = (std::filesystem::temp_directory_path() / "rf_test_screenshot.png").string();
    // A file left by an earlier run must not pass for the one about to be written.
    std::filesystem::remove(path);
    ASSERT_TRUE(save_screenshot(*renderer_, path));
    int w = 0, h = 0, channels = 0;
    // Four channels are asked for whatever the file holds, so the decoded bytes line up with the
    // RGBA of read_pixels() for the comparison below. The buffer belongs to the test until
    // stbi_image_free().
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, k_width);
    EXPECT_EQ(h, k_height);
    const unsigned char* centre = pixels + (size_t(h / 2) * size_t(w) + size_t(w / 2)) * 4;
    EXPECT_TRUE(near({centre[0], centre[1], centre[2]}, k_red));
    const unsigned char* top_left = pixels;
    EXPECT_TRUE(near({top_left[0], top_left[1], top_left[2]}, k_sky));
    const Image shown = renderer_->read_pixels();
    EXPECT_TRUE(std::equal(shown.rgba.begin(), shown.rgba.end(), pixels))
        << "the file holds the frame exactly";
    stbi_image_free(pixels);
    std::filesystem::remove(path);
}

TEST_F(GlRendererTest, ScreenshotToAnUnwritablePathSaysSo) {
    renderer_->render(scene());
    LogCapture log;
    EXPECT_FALSE(save_screenshot(*renderer_, "/nonexistent-folder/shot.png"));
    EXPECT_TRUE(log.contains("png: cannot write /nonexistent-folder/shot.png"))
        << "the engine's writer's reason";
}

TEST_F(GlRendererTest, GpuCopiesAreSharedPerDataAndFreedWithIt) {
    // A mesh of the test's own, because the static one behind box_mesh() is never released and its
    // GPU copy could not go.
    auto mesh = test::unit_box();
    auto texture = std::make_shared<Image>(Image{1, 1, {0, 255, 0, 255}});
    // The counts are compared with this starting point, so whatever the renderer already holds
    // does not matter.
    size_t meshes_before = renderer_->cached_meshes(), textures_before = renderer_->cached_textures();
    {
        // The frame's draws share ownership of the mesh and texture, so it has to go out of scope
        // before the resets below can drop the last reference.
        RenderFrame frame = scene();
        for (int i = 0; i < 3; ++i) {
            MeshDraw d = box({float(i) - 1, 0, 5}, {1, 1, 1, 1});
            d.mesh = mesh;
            d.material.texture = texture;
            frame.cameras[0].draws.push_back(d);
        }
        Image image = draw(frame);
        EXPECT_TRUE(near(pixel(image, k_width / 2, k_height / 2), {0, 1, 0, 1}));
        EXPECT_EQ(renderer_->cached_meshes(), meshes_before + 1);
        EXPECT_EQ(renderer_->cached_textures(), textures_before + 1);
    }
    mesh.reset();
    texture.reset();
    // The copies are checked after one more frame, which uses neither the mesh nor the texture, so
    // the renderer has had a render() in which to let them go.
    renderer_->render(scene());
    EXPECT_EQ(renderer_->cached_meshes(), meshes_before);
    EXPECT_EQ(renderer_->cached_textures(), textures_before);
}

TEST_F(GlRendererTest, MalformedDataIsReportedOnceAndSkipped) {
    // A copy of the unit box, so that only this mesh carries the bad index. The box has 24
    // vertices, so 99 points past the end.
    auto broken = std::make_shared<MeshData>(*test::unit_box());
    broken->indices[4] = 99;
    auto bad_image = std::make_shared<Image>(Image{4, 4, {1, 2, 3}});
    RenderFrame frame = scene();
    MeshDraw d = box({0, 0, 5}, k_red);
    d.mesh = broken;
    frame.cameras[0].draws.push_back(d);
    MeshDraw textured = box({0, 0, 5}, {0, 1, 0, 1});
    // At half size its front face is at 4.75, behind the broken box's at 4.5. Green in the middle
    // therefore also shows that the red box was not drawn.
    textured.model = placed({0, 0, 5}, 0, 0.5f);
    textured.material.texture = bad_image;
    frame.cameras[0].draws.push_back(textured);
    LogCapture log;
    Image image = draw(frame);
    // The second frame meets the same bad data again, yet each message below must be in the log
    // just once.
    draw(frame);
    EXPECT_EQ(log.count("index 4 is 99 but there are 24 vertices"), 1u);
    EXPECT_EQ(log.count("4x4 needs 64 bytes, it has 3"), 1u);
    EXPECT_TRUE(near(pixel(image, k_width / 2, k_height / 2), {0, 1, 0, 1}))
        << "drawn plain, without the image";
    EXPECT_TRUE(near(pixel(image, k_width / 2 + 25, k_height / 2), k_sky)) << "the broken mesh is not drawn";
}

TEST_F(GlRendererTest, ResizedWindowReportsItsNewSize) {
    // Wider but lower than before, so a swapped width and height, or a size that only grows, would
    // show. The second resize goes back to the size the frames use.
    window_->resize(200, 100);
    EXPECT_EQ(window_->width(), 200);
    EXPECT_EQ(window_->height(), 100);
    window_->resize(k_width, k_height);
    EXPECT_EQ(window_->width(), k_width);
}

}  // namespace
}  // namespace rf
