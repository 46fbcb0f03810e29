/*
 * Checks a scroll view by dragging its content and reading the normalized position, where 0 is the
 * start and 1 the end. The fixture makes a horizontal view with 800 units hidden, so a drag of 200
 * moves the position by 0.25. Later tests cover what happens after release, the behaviour at the
 * edges, the two-way link with a scrollbar, and how buttons and a mask inside the view share its
 * pointers. The screen is 1280x720, so canvas units are pixels.
 */
#include <cmath>

#include "platform/ui/scroll_view.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"
#include "widgets/widget_fixture.h"

namespace rf::test {
namespace {

struct ScrollTest : WidgetTest {
    // Viewport x 100..500, y 100..300; content 1200 x 200 starting at its left edge.
    SceneObject* view_object = widget("Levels", {0, 0}, {300, 200}, {400, 200});
    ScrollView* view = view_object->add_component<ScrollView>();
    SceneObject* content_object = widget("Content", {0, 0}, {0, 0}, {1200, 200}, view_object);
    void SetUp() override {
        view_object->add_component<UiImage>();  // takes the pointer over the whole viewport
        // With the pivot at the lower left, position (0, 0) puts the content's corner on the
        // viewport's corner, which is the scroll start.
        UiRect* c = content_object->get_component<UiRect>();
        c->pivot = {0, 0};
        view->content = c;
        // Vertical movement is off, so the small changes in y during a drag do not matter.
        view->vertical = false;
        view->on_drag = {call("dragged")};
        view->on_end_drag = {call("drag_ended")};
        step();
    }
    // Position along the 800 hidden units; it can fall below 0 while an elastic edge is stretched.
    float h() const { return view->horizontal_normalized_position(); }
};

TEST_F(ScrollTest, NormalizedPositionFollowsADragAndEndOfDragFires) {
    EXPECT_FLOAT_EQ(h(), 0);
    touch(TouchPhase::began, {450, 200});
    touch(TouchPhase::moved, {350, 200});
    touch(TouchPhase::moved, {250, 205});
    EXPECT_NEAR(h(), 0.25f, 1e-5f);  // 200 of 800 hidden units
    EXPECT_EQ(receiver->drags, 2);
    // The finger is now left of the viewport, which starts at 100, but the drag goes on: 400 of
    // 800 units.
    touch(TouchPhase::moved, {50, 200});
    EXPECT_NEAR(h(), 0.5f, 1e-5f);
    EXPECT_EQ(receiver->drag_ends, 0);
    touch(TouchPhase::ended, {50, 200});
    EXPECT_EQ(receiver->drag_ends, 1);
    EXPECT_EQ(receiver->drags, 3);
}

TEST_F(ScrollTest, InertiaCarriesTheContentOnAndSlowsDown) {
    drag({450, 200}, {250, 200}, 4);
    float released = h();
    step();
    float after_one = h();
    EXPECT_GT(after_one, released);
    step(10);
    float later = h();
    step();
    EXPECT_GT(later, after_one);
    // Compares the movement of one late frame with that of the first frame after release.
    EXPECT_LT(h() - later, after_one - released) << "it slows down";
    // Ten seconds are ample for the movement to die out, after which five more frames must change
    // nothing.
    step(600);
    float settled = h();
    step(5);
    EXPECT_FLOAT_EQ(h(), settled);
    EXPECT_LE(settled, 1.0f + 1e-5f);
}

TEST_F(ScrollTest, WithoutInertiaAReleasedDragStaysPut) {
    view->inertia = false;
    drag({450, 200}, {250, 200}, 4);
    float released = h();
    step(30);
    EXPECT_FLOAT_EQ(h(), released);
}

TEST_F(ScrollTest, ElasticEdgesStretchAndSpringBack) {
    EXPECT_FLOAT_EQ(view->elasticity, 0.1f);
    touch(TouchPhase::began, {200, 200});
    touch(TouchPhase::moved, {400, 200});  // pulls the content's start past the view's start
    float stretched = h();
    EXPECT_LT(stretched, 0);
    // Following the finger in full would give -200 / 800 = -0.25.
    EXPECT_GT(stretched, -200.0f / 800) << "rubber-banded: less than the finger moved";
    touch(TouchPhase::ended, {400, 200});
    step(60);
    EXPECT_NEAR(h(), 0, 1e-3f);
}

TEST_F(ScrollTest, ClampedMovementStopsAtTheEnds) {
    view->movement_type = MovementType::clamped;
    drag({200, 200}, {450, 200});
    EXPECT_NEAR(h(), 0, 1e-5f);
    // Drags 2450 units to the left, about three times what is hidden, so both the drag and the
    // inertia after it have to stop at the end.
    drag({450, 200}, {-2000, 200});
    step(30);
    EXPECT_NEAR(h(), 1, 1e-5f);
}

TEST_F(ScrollTest, SettingTheNormalizedPositionMovesTheContent) {
    struct Case {
        // The content's left side is 100 - 800 * position; for 0.2 that is -60.
        float position, content_left;
    } cases[] = {{0, 100}, {0.5f, -300}, {1, -700}, {0.2f, -60}};
    for (const Case& c : cases) {
        view->set_horizontal_normalized_position(c.position);
        EXPECT_NEAR(content_object->get_component<UiRect>()->rect().x, c.content_left, 1e-3f) << c.position;
        EXPECT_NEAR(h(), c.position, 1e-5f);
    }
}

TEST_F(ScrollTest, ScrollbarAndScrollViewFollowEachOther) {
    SceneObject* bar_object = widget("Bar", {0, 0}, {300, 80}, {400, 20});
    bar_object->add_component<UiImage>();
    Scrollbar* bar = bar_object->add_component<Scrollbar>();
    view->horizontal_scrollbar = bar;
    bar->set_value(0.75f);
    EXPECT_NEAR(h(), 0, 1e-5f) << "not linked until the view is enabled with the bar named";
    // Turning the view off and on makes it pick up the bar named since it was first enabled.
    view->set_enabled(false);
    view->set_enabled(true);
    bar->set_value(0.75f);
    EXPECT_NEAR(h(), 0.75f, 1e-5f);
    view->set_horizontal_normalized_position(0.25f);
    EXPECT_NEAR(bar->value(), 0.25f, 1e-5f);
    EXPECT_NEAR(bar->size, 400.0f / 1200, 1e-5f);
    // Without inertia the release adds nothing, so the drag of 200 units takes the position from
    // 0.25 to exactly 0.5.
    view->inertia = false;
    drag({450, 200}, {250, 200});
    step();
    EXPECT_NEAR(bar->value(), 0.5f, 1e-5f);
    // The bar clamps the value itself, and the view receives the clamped 1 rather than 3.
    bar->set_value(3);
    EXPECT_FLOAT_EQ(bar->value(), 1);
    EXPECT_NEAR(h(), 1, 1e-5f);
    view->set_enabled(false);
    bar->set_value(0);
    EXPECT_NEAR(h(), 1, 1e-5f) << "a disabled view lets go of its bar";
}

TEST_F(ScrollTest, DraggingTheScrollbarScrollsTheView) {
    SceneObject* bar_object = widget("Bar", {0, 0}, {300, 80}, {400, 20});  // x 100..500
    bar_object->add_component<UiImage>();
    Scrollbar* bar = bar_object->add_component<Scrollbar>();
    view->horizontal_scrollbar = bar;
    view->inertia = false;
    view->set_enabled(false);
    view->set_enabled(true);
    // The handle is a third of the bar, so the bar's value runs over the other 266.7 pixels.
    touch(TouchPhase::began, {150, 80});
    touch(TouchPhase::moved, {150 + 400.0f * 2 / 3 * 0.5f, 80});
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
    EXPECT_NEAR(h(), 0.5f, 1e-4f);
    // Far beyond the bar's end at 500, so the value is held at 1.
    touch(TouchPhase::moved, {900, 80});
    touch(TouchPhase::ended, {900, 80});
    EXPECT_FLOAT_EQ(bar->value(), 1);
    EXPECT_NEAR(h(), 1, 1e-4f);
    EXPECT_EQ(receiver->drags, 0) << "the view's own drag bindings are for dragging the view";
}

TEST_F(ScrollTest, ButtonsInsideTheContentClickOnATapButNotOnADrag) {
    button("Card", {300, 200}, {100, 100}, content_object);  // centred at screen (400, 300)
    tap({400, 300});
    EXPECT_EQ(receiver->clicks, 1);
    // The press starts on the card, but the movement hands the pointer to the view: the drag ends
    // there and the button gets no click.
    drag({400, 300}, {200, 300});
    EXPECT_EQ(receiver->clicks, 1);
    EXPECT_EQ(receiver->drag_ends, 1);
}

TEST_F(ScrollTest, AMaskedViewportCutsTheContentAndPassesPointersOutsideIt) {
    view_object->add_component<RectMask>();
    Button* inside = button("Inside", {100, 100}, {100, 100}, content_object);    // screen 150..250
    Button* partly = button("Partly", {400, 100}, {100, 100}, content_object);    // screen 450..550
    Button* outside = button("Outside", {800, 100}, {100, 100}, content_object);  // screen 850..950
    inside->on_click = {call("note", {1})};
    partly->on_click = {call("note", {2})};
    outside->on_click = {call("note", {3})};
    inside->object().add_component<Text>()->text = "in";
    outside->object().add_component<Text>()->text = "out";
    std::vector<OverlayItem> items;
    ui.draw(items);
    // The viewport's image, the inside card and its label, the cut card; nothing of the outside card.
    ASSERT_EQ(items.size(), 4u);
    const auto& cut = std::get<OverlayQuad>(items[3]);
    // The card spans x 450..550 and is cut at the viewport's edge, 500. Half its width is left, so
    // the texture is cut to half as well; its top at 250 becomes y 470 from the top.
    EXPECT_EQ(cut.rect, (Rect{450, 470, 50, 100}));
    EXPECT_EQ(cut.uv, (Rect{0, 0, 0.5f, 1}));
    tap({480, 200});
    EXPECT_EQ(receiver->last_arg, 2);
    // The mask cuts pointers where it cuts drawing, so the hidden half of the card takes no tap.
    tap({520, 200});  // on the card, but outside the viewport: nothing under it there
    EXPECT_EQ(receiver->last_arg, 2);
    tap({900, 200});
    EXPECT_EQ(receiver->last_arg, 2);
    // The content moves 800 to the left: the last card spans 50..150, half of it in view.
    view->set_horizontal_normalized_position(1);
    tap({120, 200});
    EXPECT_EQ(receiver->last_arg, 3);
}

}  // namespace
}  // namespace rf::test
