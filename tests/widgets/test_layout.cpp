/*
 * Checks how anchors, pivot, position and size become a pixel rectangle, alone, inside a parent,
 * and under scale and rotation. Sizes and positions are given in canvas units, and the canvas
 * scale turns them into pixels, while anchors are fractions of the parent's rectangle. Other tests
 * cover the canvas scale itself, the top-left GUI form of a rectangle, the resize callback and a
 * canvas that depends on a camera. The expected numbers start from a 1280x720 screen, where the
 * scale is 1, unless a test sets another size.
 */
#include <cmath>

#include "widgets/widget_fixture.h"

namespace rf::test {
namespace {

// One row of the table: position and size are in canvas units and anchors and pivot are fractions,
// while the expected rectangle is in pixels.
struct LayoutCase {
    const char* name;
    int width, height;
    Vec2 anchor_min, anchor_max, pivot, position, size;
    Rect expected;  // pixels, origin lower-left
};

class AnchoredRects : public WidgetTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(AnchoredRects, ResolveToPixels) {
    const LayoutCase& c = GetParam();
    screen(c.width, c.height);
    SceneObject* o = widget("W", {0, 0}, c.position, c.size);
    UiRect* r = o->get_component<UiRect>();
    r->anchor_min = c.anchor_min;
    r->anchor_max = c.anchor_max;
    r->pivot = c.pivot;
    // The anchors and pivot were written just above with no frame in between, so rect() has to
    // work from the fields as they stand now.
    Rect got = r->rect();
    EXPECT_NEAR(got.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(got.width, c.expected.width, 1e-3f);
    EXPECT_NEAR(got.height, c.expected.height, 1e-3f);
}

// At 1280x720 a canvas unit is a pixel; at 1920x1080 it is 1.5 pixels; at 2560x720 it is sqrt 2.
const float k_root2 = std::sqrt(2.0f);
// Worked rows: corner_1080 anchors at x 1920 with its pivot on the right edge and scale 1.5, so
// its left side is 1920 - 15 - 150 = 1755. Where the anchors are apart, the size is added to the
// span between them: stretch_720 is 1280 - 20 = 1260 wide and, being centred, starts at x 10.
INSTANTIATE_TEST_SUITE_P(
    TwoScreens, AnchoredRects,
    ::testing::Values(
        LayoutCase{"centre_720",
                   1280,
                   720,
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {200, 100},
                   {540, 310, 200, 100}},
        LayoutCase{"centre_1080",
                   1920,
                   1080,
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {200, 100},
                   {810, 465, 300, 150}},
        LayoutCase{
            "corner_720", 1280, 720, {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 50}, {1170, 10, 100, 50}},
        LayoutCase{
            "corner_1080", 1920, 1080, {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 50}, {1755, 15, 150, 75}},
        LayoutCase{
            "stretch_720", 1280, 720, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 1260, 680}},
        LayoutCase{"stretch_1080",
                   1920,
                   1080,
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {0, 0},
                   {-20, -40},
                   {15, 30, 1890, 1020}},
        LayoutCase{"top_bar_wide",
                   2560,
                   720,
                   {0, 1},
                   {1, 1},
                   {0.5f, 1},
                   {0, 0},
                   {0, 50},
                   {0, 720 - 50 * k_root2, 2560, 50 * k_root2}}),
    [](const auto& tc) { return std::string(tc.param.name); });

// The scale is the geometric mean of the two ratios to 1280x720. For 2560x720 that is sqrt(2 * 1),
// about 1.414, where a plain average would give 1.5.
TEST_F(WidgetTest, CanvasScaleMatchesWidthAndHeightHalfAndHalf) {
    struct Case {
        int w, h;
        float scale;
    } cases[] = {
        {1280, 720, 1}, {2560, 1440, 2}, {640, 360, 0.5f}, {2560, 720, k_root2}, {1280, 1440, k_root2}};
    for (const Case& c : cases) {
        screen(c.w, c.h);
        EXPECT_NEAR(canvas->scale_factor(), c.scale, 1e-5f) << c.w << "x" << c.h;
    }
}

TEST_F(WidgetTest, GuiRectHasItsOriginTopLeft) {
    SceneObject* o = widget("W", {0, 1}, {100, -50}, {80, 40});
    o->get_component<UiRect>()->pivot = {0, 1};
    // The top edge lies 50 below the screen's top, at 670, so the lower-left form has y = 670 - 40
    // = 630 and the top-left form has y = 50.
    EXPECT_EQ(o->get_component<UiRect>()->rect(), (Rect{100, 630, 80, 40}));
    EXPECT_EQ(o->get_component<UiRect>()->gui_rect(), (Rect{100, 50, 80, 40}));
}

TEST_F(WidgetTest, ChildrenLayOutInsideTheirParent) {
    SceneObject* panel = widget("Panel", {0, 0}, {300, 200}, {400, 200});  // x 100..500, y 100..300
    SceneObject* child = widget("Child", {1, 1}, {0, 0}, {50, 20}, panel);
    child->get_component<UiRect>()->pivot = {1, 1};
    // The child's top-right pivot sits on the panel's top-right corner (500, 300), which gives 500
    // - 50 and 300 - 20.
    EXPECT_EQ(child->get_component<UiRect>()->rect(), (Rect{450, 280, 50, 20}));
}

TEST_F(WidgetTest, ScaleAndTurnApplyAboutThePivotAndCarryToChildren) {
    SceneObject* panel = widget("Panel", {0, 0}, {300, 300}, {100, 100});  // 250..350
    panel->transform().set_local_scale({2, 2, 1});
    SceneObject* child = widget("Child", {1, 0.5f}, {0, 0}, {20, 20}, panel);
    EXPECT_EQ(panel->get_component<UiRect>()->rect(), (Rect{200, 200, 200, 200}));
    Rect c = child->get_component<UiRect>()->rect();
    EXPECT_NEAR(c.x, 380, 1e-3f);  // the child's centre sits on the scaled panel's right edge
    EXPECT_NEAR(c.width, 40, 1e-3f);

    // A quarter turn counter-clockwise puts the right edge at the top.
    panel->transform().set_local_scale({1, 1, 1});
    panel->transform().set_local_euler({0, 0, 90});
    c = child->get_component<UiRect>()->rect();
    // The centre is compared, not the edges, so the check holds however a turned rectangle reports
    // its width and height.
    EXPECT_NEAR(c.x + c.width / 2, 300, 1e-3f);
    EXPECT_NEAR(c.y + c.height / 2, 350, 1e-3f);
}

// Counts the callbacks, so a test can tell one call per change from one call per frame.
class ResizeCounter : public Component {
  public:
    int32_t resized = 0;
    void on_rect_resized() override { ++resized; }
};
RF_COMPONENT(ResizeCounter)

TEST_F(WidgetTest, RectResizedFiresWhenThePixelSizeChanges) {
    SceneObject* stretched = widget("Stretched", {0, 0}, {0, 0}, {0, 0});
    stretched->get_component<UiRect>()->anchor_max = {1, 1};
    SceneObject* fixed = widget("Fixed", {0, 0}, {50, 50}, {100, 100});
    auto* a = stretched->add_component<ResizeCounter>();
    auto* b = fixed->add_component<ResizeCounter>();
    step(2);
    // The first layout does not count as a resize.
    EXPECT_EQ(a->resized, 0);
    screen(1280, 1000);  // the scale changes too, so both change pixel size
    step();
    EXPECT_EQ(a->resized, 1);
    EXPECT_EQ(b->resized, 1);
    // This widens or narrows the stretched widget alone; three frames follow, yet one more call is
    // expected and none for the fixed one.
    stretched->get_component<UiRect>()->size_delta = {-10, 0};
    step(3);
    EXPECT_EQ(a->resized, 2);
    EXPECT_EQ(b->resized, 1);
}

TEST_F(WidgetTest, CanvasTiedToACameraShowsOnlyWhileTheCameraIsLive) {
    SceneObject* cam = engine.create_object("UICamera");
    canvas->camera = cam->add_component<Camera>();
    SceneObject* image = widget("Image", {0.5f, 0.5f}, {0, 0}, {100, 100});
    image->add_component<UiImage>();
    EXPECT_EQ(ui.hit({640, 360}), image);
    cam->set_active(false);
    // Both hit testing and drawing must notice the inactive camera at once, as no frame is stepped
    // in between.
    EXPECT_EQ(ui.hit({640, 360}), nullptr);
    std::vector<OverlayItem> items;
    ui.draw(items);
    EXPECT_TRUE(items.empty());
}

}  // namespace
}  // namespace rf::test
