// Nine-slice panels and buttons through the GL renderer: at any size their corners are the same
// pixels, so a rounded frame is never stretched, blurred or cut.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_image.h"
#include "support/gl_window.h"
#include "support/spy.h"

namespace rf {
namespace {

constexpr int k_width = 640, k_height = 360;

struct Sliced {
    const char* texture;
    Vec4 border;
};
// The GUI's sliced textures with the borders the scenes give them.
const Sliced k_sliced[] = {
    {"panel", Vec4(40)},
    {"button", Vec4(24)},
    {"button_pressed", Vec4(24)},
    {"button_disabled", Vec4(24)},
};
// Square, wide and tall: every size larger than the corners.
const Vec2 k_sizes[] = {{100, 100}, {560, 140}, {130, 320}};

class NineSlice : public test::GlWindowTest<k_width, k_height> {
  protected:
    void SetUp() override {
        GlWindowTest::SetUp();
        engine.service<Screen>().set_size(k_width, k_height);
        canvas = engine.create_object("Canvas");
        Canvas* c = canvas->add_component<Canvas>();
        c->reference_width = k_width;  // one canvas unit per pixel
        c->reference_height = k_height;
    }

    // The image alone on black, its lower-left corner at (10, 10) pixels.
    Image render(const Sliced& s, Vec2 size) {
        SceneObject* o = engine.create_object("Image", canvas);
        UiRect* r = o->add_component<UiRect>();
        r->anchor_min = r->anchor_max = r->pivot = {0, 0};
        r->anchored_position = {10, 10};
        r->size_delta = size;
        UiImage* image = o->add_component<UiImage>();
        image->texture = TextureRef::load(s.texture);
        image->border = s.border;
        test::frames(engine, 1);
        RenderFrame frame;
        frame.width = k_width;
        frame.height = k_height;
        engine.service<Ui>().draw(frame.overlay);
        engine.destroy_immediate(o);
        renderer_->render(frame);
        return renderer_->read_pixels();
    }

    Engine engine;
    SceneObject* canvas = nullptr;
};

// The pixels of a block of the shot, top-left origin, row by row.
std::vector<int> block(const Image& shot, int x0, int y0, int w, int h) {
    std::vector<int> out;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            for (int c = 0; c < 4; ++c)
                out.push_back(shot.rgba[(size_t(y) * size_t(shot.width) + size_t(x)) * 4 + c]);
    return out;
}

int largest_difference(const std::vector<int>& a, const std::vector<int>& b) {
    int most = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) most = std::max(most, std::abs(a[i] - b[i]));
    return most;
}

TEST_F(NineSlice, CornersKeepTheirPixelsAtEverySize) {
    for (const Sliced& s : k_sliced) {
        const int bx = int(s.border.x), by = int(s.border.w);  // the left and top border in pixels
        std::vector<int> first_top_left, first_bottom_right;
        for (Vec2 size : k_sizes) {
            const Image shot = render(s, size);
            ASSERT_EQ(shot.width, k_width);
            // The image spans x 10..10+w and, from the top, y H-10-h..H-10.
            const int left = 10, top = k_height - 10 - int(size.y);
            const int right = left + int(size.x), bottom = k_height - 10;
            auto top_left = block(shot, left, top, bx, by);
            auto bottom_right = block(shot, right - bx, bottom - by, bx, by);
            if (first_top_left.empty()) {
                first_top_left = top_left;
                first_bottom_right = bottom_right;
                // The corner holds the rounded frame: it is not one flat colour.
                EXPECT_GT(largest_difference(top_left, std::vector<int>(top_left.size(), top_left[0])), 60)
                    << s.texture;
                continue;
            }
            EXPECT_LE(largest_difference(top_left, first_top_left), 2)
                << s.texture << " top-left corner at " << size.x << "x" << size.y;
            EXPECT_LE(largest_difference(bottom_right, first_bottom_right), 2)
                << s.texture << " bottom-right corner at " << size.x << "x" << size.y;
        }
    }
}

TEST_F(NineSlice, ANarrowMiddleShowsTheSameRimAsItsCorners) {
    // The Controls page's - and + buttons: 8 pixels of middle for 80 texture pixels, squeezed across
    // only. Read at the squeeze's mip level it would blur its rim into the clear surround: a seam.
    const Sliced button{"button", Vec4(24)};
    for (Vec2 size : {Vec2(56, 48), Vec2(60, 52)}) {
        const Image shot = render(button, size);
        const int left = 10, top = k_height - 10 - int(size.y), bottom = k_height - 10;
        const int middle = left + int(size.x) / 2, corner_edge = left + 23;  // the left corner's last column
        int worst = 0;
        for (int y = top - 2; y < bottom + 2; ++y)
            worst = std::max(
                worst, largest_difference(block(shot, middle, y, 1, 1), block(shot, corner_edge, y, 1, 1)));
        EXPECT_LE(worst, 8) << "the middle column differs from the corner's edge at " << size.x << "x"
                            << size.y;
    }
}

TEST_F(NineSlice, WithoutABorderTheSameTextureStretchesItsCorners) {
    // The check above can fail: one stretched quad changes the corner between sizes.
    const Sliced plain{"panel", Vec4(0)};
    const Image small = render(plain, {100, 100}), wide = render(plain, {560, 140});
    const int top_small = k_height - 110, top_wide = k_height - 150;
    EXPECT_GT(largest_difference(block(small, 10, top_small, 40, 40), block(wide, 10, top_wide, 40, 40)), 20);
}

}  // namespace
}  // namespace rf
