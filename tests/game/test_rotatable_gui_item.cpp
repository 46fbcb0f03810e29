/*
 * Checks how a rotated GUI item turns its transform position, size and angle into a rectangle and
 * a pivot, and what then reaches the Gui draw list. A bare engine with hand-made objects is
 * enough, as no scene is involved. One stepped frame both sets up the geometry and draws it. After
 * that the geometry stays as it was until UpdateSettings reads the transform again.
 */
#include <gtest/gtest.h>

#include "aircraft/rotatable_gui_item.h"
#include "platform/core/engine.h"
#include "platform/render/gui.h"

namespace rf {
namespace {

TEST(RotatableGuiItem, DrawsItsSizeCentredOnItsPositionRotatedAboutTheCentre) {
    Engine engine;
    SceneObject* o = engine.create_object("Item");
    o->transform().set_local_position({200, 100, 0});
    auto* item = o->add_component<RotatableGuiItem>();
    item->texture = TextureRef::load("tex:white");
    item->angle = 90;
    SceneObject* after = engine.create_object("After");
    auto* plain = after->add_component<RotatableGuiItem>();
    plain->texture = TextureRef::load("tex:white");
    after->transform().set_local_position({10, 10, 0});
    plain->size = {20, 20};
    engine.step_frame(1.0 / 60);

    // The size was not set, so the default of 128 applies: 200 - 64 = 136 and 100 - 64 = 36.
    EXPECT_EQ(item->rect, (Rect{136, 36, 128, 128}));
    EXPECT_EQ(item->pivot, Vec2(200, 100));
    const auto& list = engine.service<Gui>().draw_list();
    ASSERT_EQ(list.size(), 2u);
    const auto& rotated = std::get<OverlayQuad>(list[0]);
    EXPECT_EQ(rotated.rect, (Rect{136, 36, 128, 128}));
    EXPECT_EQ(rotated.transform, Affine2::rotation_about(90, {200, 100}));
    // Its corner (136, 36) turns clockwise on screen about the centre.
    Vec2 corner = rotated.transform.apply({136, 36});
    // The corner lies at (-64, -64) from the centre. A quarter turn makes that (64, -64), which is
    // (264, 36) on screen.
    EXPECT_NEAR(corner.x, 264, 1e-3);
    EXPECT_NEAR(corner.y, 36, 1e-3);
    // The second item has no angle, so a rotation left over from the first would show up here.
    EXPECT_EQ(std::get<OverlayQuad>(list[1]).transform, Affine2{}) << "the matrix was put back";
}

TEST(RotatableGuiItem, KeepsItsGeometryUntilUpdateSettings) {
    Engine engine;
    SceneObject* o = engine.create_object("Item");
    o->transform().set_local_position({50, 60, 0});
    auto* item = o->add_component<RotatableGuiItem>();
    engine.step_frame(1.0 / 60);
    o->transform().set_local_position({300, 300, 0});
    engine.step_frame(1.0 / 60);
    // A frame has run since the move, yet the position is still the one taken in the first frame.
    EXPECT_EQ(item->pos, Vec2(50, 60));
    item->UpdateSettings();
    EXPECT_EQ(item->pos, Vec2(300, 300));
}

}  // namespace
}  // namespace rf
