#include <gtest/gtest.h>

#include "platform/render/gui.h"
#include "support/spy.h"

namespace rf {
namespace {

std::shared_ptr<const Image> pixel() {
    auto image = std::make_shared<Image>();
    image->width = image->height = 1;
    image->rgba = {255, 255, 255, 255};
    return image;
}

// Draws like a rotatable HUD item: remember the matrix, turn about the pivot, draw, put it back,
// then draw again unturned with a tint.
class TurnedItem : public Component {
  public:
    float angle = 30;
    std::shared_ptr<const Image> image = pixel();
    void on_gui() override {
        Affine2 saved = gui::matrix();
        gui::rotate_around_pivot(angle, {200, 100});
        gui::draw_texture(Rect{136, 36, 128, 128}, image);
        gui::set_matrix(saved);
        gui::set_color({1, 0, 0, 0.5f});
        gui::draw_texture(Rect{0, 0, float(gui::screen_width()), 10}, image);
        gui::draw_texture(Rect{0, 0, 5, 5}, TextureRef{});  // nothing set: nothing drawn
    }
};
RF_COMPONENT(TurnedItem)

struct GuiPass : ::testing::Test {
    Engine engine;
    Gui& gui_pass = engine.service<Gui>();
    TurnedItem* item = engine.create_object("Item")->add_component<TurnedItem>();
};

TEST_F(GuiPass, DrawListHoldsTheRectanglesAndRotationsAsked) {
    test::frames(engine, 2);
    const auto& list = gui_pass.draw_list();
    ASSERT_EQ(list.size(), 2u);
    const auto& turned = std::get<OverlayQuad>(list[0]);
    EXPECT_EQ(turned.rect, (Rect{136, 36, 128, 128}));
    EXPECT_EQ(turned.transform, Affine2::rotation_about(30, {200, 100}));
    // Clockwise on screen with y down: a point right of the pivot goes down.
    Vec2 p = turned.transform.apply({300, 100});
    EXPECT_NEAR(p.x, 200 + 100 * std::cos(30 * k_deg_to_rad), 1e-3f);
    EXPECT_NEAR(p.y, 100 + 100 * std::sin(30 * k_deg_to_rad), 1e-3f);
    EXPECT_EQ(turned.color, Color{});

    const auto& bar = std::get<OverlayQuad>(list[1]);
    EXPECT_EQ(bar.rect, (Rect{0, 0, 1280, 10}));
    EXPECT_EQ(bar.transform, Affine2{}) << "the matrix was put back";
    EXPECT_EQ(bar.color, (Color{1, 0, 0, 0.5f}));
}

// Like a dial that turns its needle and a radar that tints its blips: neither puts the state back.
class Leaky : public Component {
  public:
    std::shared_ptr<const Image> image = pixel();
    void on_gui() override {
        gui::set_color({0, 1, 0, 0.5f});
        gui::rotate_around_pivot(45, {10, 10});
        gui::draw_texture(Rect{0, 0, 20, 20}, image);
    }
};
RF_COMPONENT(Leaky)

TEST_F(GuiPass, EachHookStartsUntintedAndUnturned) {
    engine.create_object("Leaky")->add_component<Leaky>();
    engine.create_object("After")->add_component<TurnedItem>();
    test::frames(engine, 2);
    const auto& list = gui_pass.draw_list();
    ASSERT_EQ(list.size(), 5u) << "this frame's pass only";
    const auto& leaky = std::get<OverlayQuad>(list[2]);
    EXPECT_EQ(leaky.color, (Color{0, 1, 0, 0.5f}));
    EXPECT_EQ(leaky.transform, Affine2::rotation_about(45, {10, 10}));
    const auto& after = std::get<OverlayQuad>(list[3]);
    EXPECT_EQ(after.color, Color{});
    EXPECT_EQ(after.transform, Affine2::rotation_about(30, {200, 100}));
}

TEST_F(GuiPass, RotationsComposeAboutTheirPivots) {
    // Turning -a then +a about the same centre leaves the drawing upright, as a heading-up radar does.
    test::frames(engine, 1);
    Engine::current().service<Gui>().begin_gui();
    gui::rotate_around_pivot(-40, {50, 60});
    gui::rotate_around_pivot(40, {50, 60});
    Affine2 m = gui::matrix();
    Vec2 p = m.apply({123, 45});
    EXPECT_NEAR(p.x, 123, 1e-4f);
    EXPECT_NEAR(p.y, 45, 1e-4f);
    gui::rotate_around_pivot(90, {0, 0});
    gui::rotate_around_pivot(90, {10, 0});
    p = gui::matrix().apply({0, 0});
    // (0,0) stays put about the origin, then a quarter turn clockwise about (10, 0) lifts it to (10, -10).
    EXPECT_NEAR(p.x, 10, 1e-4f);
    EXPECT_NEAR(p.y, -10, 1e-4f);
    gui_pass.end_gui();
}

TEST_F(GuiPass, DrawingOutsideThePassIsIgnoredWithAWarning) {
    test::frames(engine, 1);
    LogCapture log;
    gui::draw_texture(Rect{0, 0, 1, 1}, pixel());
    EXPECT_EQ(gui_pass.draw_list().size(), 2u);
    EXPECT_TRUE(log.contains("outside the GUI pass"));
}

}  // namespace
}  // namespace rf
