// Nine-slice images: the quads they emit, corners scaled with the canvas, and the textures of a
// button's pressed and disabled states.
#include "platform/ui/ui_image.h"
#include "widgets/widget_fixture.h"

namespace rf::test {
namespace {

// Puts a sliced image on the canvas and collects the quads drawn for it, so tests can check their
// number, order, rectangles and texture coordinates.
struct NineSliceQuads : WidgetTest {
    // Runs a fresh draw on each call and keeps the quads in drawing order, leaving out other kinds
    // of overlay item. The quads are copied out because the item list dies with the call.
    std::vector<OverlayQuad> quads() {
        std::vector<OverlayItem> items;
        ui.draw(items);
        std::vector<OverlayQuad> out;
        for (auto& item : items)
            if (auto* q = std::get_if<OverlayQuad>(&item)) out.push_back(*q);
        return out;
    }
    UiImage* sliced(Vec2 size, Vec4 border = Vec4(40)) {
        SceneObject* o = widget("Panel", {0, 0}, {300, 200}, size);
        UiImage* image = o->add_component<UiImage>();
        image->texture = TextureRef::load("panel");  // 128 x 128
        image->border = border;
        return image;
    }
};

TEST_F(NineSliceQuads, CornersKeepTheBorderScaledByTheCanvasAndTheMiddleStretches) {
    struct Case {
        int width, height;
        float scale;  // canvas units to pixels
    };
    for (Case c : {Case{1280, 720, 1}, Case{2560, 1440, 2}}) {
        screen(c.width, c.height);
        // The panel is centred on (300, 200), so in canvas units it covers x 100..500 and y
        // 100..300. Quads have a top-left origin, hence the screen height minus 300 for its top
        // edge below.
        UiImage* image = sliced({400, 200}, {40, 30, 20, 10});  // left, bottom, right, top
        step();
        auto q = quads();
        ASSERT_EQ(q.size(), 9u);
        const float s = c.scale;
        // Row by row from the top: top-left, top, top-right, ...
        EXPECT_EQ(q[0].rect, (Rect{100 * s, float(c.height) - 300 * s, 40 * s, 10 * s}));
        // Texture coordinates are border over texture size and do not change with the canvas
        // scale.
        EXPECT_EQ(q[0].uv, (Rect{0, 0, 40 / 128.0f, 10 / 128.0f}));
        EXPECT_EQ(q[4].rect.width, (400 - 60) * s) << "the middle takes what the sides leave";
        EXPECT_EQ(q[4].rect.height, (200 - 40) * s);
        // The bottom-right corner starts at x 500 - 20 = 480, and its top edge is at 100 + 30 =
        // 130 above the screen's bottom.
        EXPECT_EQ(q[8].rect, (Rect{480 * s, float(c.height) - 130 * s, 20 * s, 30 * s}));
        EXPECT_EQ(q[8].uv, (Rect{1 - 20 / 128.0f, 1 - 30 / 128.0f, 20 / 128.0f, 30 / 128.0f}));
        // The panel has to go before the next pass, or its quads would be counted along with the
        // new ones.
        engine.destroy_immediate(&image->object());
    }
}

TEST_F(NineSliceQuads, AWidgetSmallerThanItsCornersShrinksThemAlike) {
    sliced({60, 200});  // 80 units of border across 60
    step();
    auto q = quads();
    ASSERT_EQ(q.size(), 6u) << "no middle column";
    // The factor is 60 / 80 = 0.75, so 40 becomes 30. It applies to the height as well, although
    // 200 units had room for the full corners.
    EXPECT_EQ(q[0].rect.width, 30);
    EXPECT_EQ(q[0].rect.height, 30) << "corners stay square, so they stay round";
}

TEST_F(NineSliceQuads, NoBorderOrAFillDrawsOneQuad) {
    UiImage* image = sliced({400, 200}, Vec4(0));
    step();
    EXPECT_EQ(quads().size(), 1u);
    image->border = Vec4(40);
    // A fill takes precedence over slicing: the border is set, yet a single quad is drawn.
    image->fill_method = FillMethod::horizontal;
    step();
    EXPECT_EQ(quads().size(), 1u);
}

TEST_F(NineSliceQuads, AButtonShowsItsPressedAndDisabledTextures) {
    Button* b = button("Button", {100, 100});
    auto* image = b->object().get_component<UiImage>();
    image->texture = TextureRef::load("button");
    image->pressed_texture = TextureRef::load("button_pressed");
    image->disabled_texture = TextureRef::load("button_disabled");
    step();
    EXPECT_EQ(quads()[0].texture, image->texture.image());
    touch(TouchPhase::began, {100, 100});
    EXPECT_EQ(quads()[0].texture, image->pressed_texture.image());
    // Releasing on the button restores the normal texture and also completes the click counted
    // below.
    touch(TouchPhase::ended, {100, 100});
    EXPECT_EQ(quads()[0].texture, image->texture.image());
    EXPECT_EQ(receiver->clicks, 1);
    b->interactable = false;
    step();
    EXPECT_EQ(quads()[0].texture, image->disabled_texture.image());
    image->disabled_texture = {};
    step();
    EXPECT_EQ(quads()[0].texture, image->texture.image()) << "no disabled texture: the normal one, tinted";
}

}  // namespace
}  // namespace rf::test
