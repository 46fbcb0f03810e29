/*
 * Follows touches and mouse presses from the input service through hit testing to the bindings
 * they call. The tests lay out widgets at known pixels, feed pointer phases and step frames, then
 * read the receiver's counters or the last argument it was given. They pin down which widget takes
 * a press, that a click needs press and release on the same button, and that the widget pressed
 * keeps the pointer until it is released. The screen is 1280x720, so canvas units equal pixels
 * here.
 */
#include "platform/ui/text.h"
#include "widgets/widget_fixture.h"

namespace rf::test {
namespace {

// Buttons sit with their pivot at the given point (centre pivot, anchored lower-left).
TEST_F(WidgetTest, TapOnAButtonCallsItsBindingAndATapBesideItDoesNot) {
    Button* b = button("Play", {400, 300});  // 300..500 x 260..340
    touch(TouchPhase::began, {400, 300});
    EXPECT_EQ(b->object().get_component<UiImage>()->shown_color(), b->pressed_color) << "looks pressed";
    touch(TouchPhase::ended, {400, 300});
    EXPECT_EQ(receiver->clicks, 1);
    // These points lie 20 pixels right of the button and 5 pixels above it.
    tap({520, 300});
    tap({400, 345});
    EXPECT_EQ(receiver->clicks, 1);
}

TEST_F(WidgetTest, NonInteractableButtonIgnoresTapsAndLooksGreyed) {
    Button* b = button("Play", {400, 300});
    // The image still covers the point, so this checks the flag itself and not a missed hit.
    b->interactable = false;
    tap({400, 300});
    EXPECT_EQ(receiver->clicks, 0);
    EXPECT_EQ(b->object().get_component<UiImage>()->shown_color(), b->disabled_color);
    b->interactable = true;
    tap({400, 300});
    EXPECT_EQ(receiver->clicks, 1);
}

TEST_F(WidgetTest, TheTopmostRaycastTargetTakesTheTap) {
    Button* under = button("Under", {400, 300});
    under->on_click = {call("note", {1})};
    // Created later, so drawn on top. It spans x 350..550 and the other 300..500, which makes 480
    // common to both and 320 the lower button's alone.
    Button* over = button("Over", {450, 300});
    over->on_click = {call("note", {2})};
    // A label over both that takes no pointers.
    widget("Label", {0, 0}, {420, 300}, {300, 100})->add_component<Text>()->text = "label";
    tap({480, 300});  // inside both buttons
    EXPECT_EQ(receiver->last_arg, 2);
    tap({320, 300});  // only under
    EXPECT_EQ(receiver->last_arg, 1);
    // With the upper image out of hit testing, the press falls through to the button below, whose
    // binding passes 1.
    over->object().get_component<UiImage>()->raycast_target = false;
    tap({480, 300});
    EXPECT_EQ(receiver->last_arg, 1);
}

TEST_F(WidgetTest, PressOnOneButtonAndReleaseElsewhereClicksNothing) {
    button("A", {400, 300});
    button("B", {700, 300});
    touch(TouchPhase::began, {400, 300});
    touch(TouchPhase::moved, {700, 300});
    touch(TouchPhase::ended, {700, 300});
    EXPECT_EQ(receiver->clicks, 0);
}

TEST_F(WidgetTest, ClickBubblesToTheButtonAboveTheImageHit) {
    Button* b = button("Play", {400, 300});
    b->object().get_component<UiImage>()->raycast_target = false;
    // The icon spans x 380..420 inside the button. It has no binding of its own, so the click
    // climbs to the parent that handles it.
    widget("Icon", {0.5f, 0.5f}, {0, 0}, {40, 40}, &b->object())->add_component<UiImage>();
    tap({400, 300});
    EXPECT_EQ(receiver->clicks, 1);
    tap({330, 300});  // on the button's rect but its own image takes no pointers
    EXPECT_EQ(receiver->clicks, 1);
}

TEST_F(WidgetTest, PointerDownAndUpBindingsFireOnceEach) {
    SceneObject* hold = widget("Hold", {0, 0}, {200, 200}, {100, 100});
    hold->add_component<UiImage>();
    auto* events = hold->add_component<PointerEvents>();
    events->on_pointer_down = {call("down")};
    events->on_pointer_up = {call("up")};
    touch(TouchPhase::began, {200, 200});
    EXPECT_EQ(receiver->downs, 1);
    EXPECT_EQ(receiver->ups, 0);
    // Neither the held frames nor the small move, which stays within 150..250, may repeat the down
    // event or bring the up early.
    step(10);  // held: stationary frames
    touch(TouchPhase::moved, {210, 205});
    EXPECT_EQ(receiver->downs, 1);
    EXPECT_EQ(receiver->ups, 0);
    touch(TouchPhase::ended, {210, 205});
    step(3);
    EXPECT_EQ(receiver->downs, 1);
    EXPECT_EQ(receiver->ups, 1);
}

TEST_F(WidgetTest, ReleasingOutsideStillSendsPointerUp) {
    SceneObject* hold = widget("Hold", {0, 0}, {200, 200}, {100, 100});
    hold->add_component<UiImage>();
    hold->add_component<PointerEvents>()->on_pointer_up = {call("up")};
    touch(TouchPhase::began, {200, 200});
    // The pointer is far outside the widget when it lifts; the up event still goes to the widget
    // that took the press.
    touch(TouchPhase::moved, {900, 600});
    touch(TouchPhase::ended, {900, 600});
    EXPECT_EQ(receiver->ups, 1);
}

TEST_F(WidgetTest, TwoFingersPressTwoWidgetsIndependently) {
    SceneObject* left = widget("Left", {0, 0}, {200, 200}, {100, 100});
    left->add_component<UiImage>();
    left->add_component<PointerEvents>()->on_pointer_down = {call("down")};
    button("Right", {800, 200});
    // Both touches are queued before one step, so they begin in the same frame. Finger 1 stays
    // down while finger 2 releases, and that must not hold back the click.
    input.touch(1, TouchPhase::began, {200, 200});
    input.touch(2, TouchPhase::began, {800, 200});
    step();
    input.touch(2, TouchPhase::ended, {800, 200});
    step();
    EXPECT_EQ(receiver->downs, 1);
    EXPECT_EQ(receiver->clicks, 1);
}

TEST_F(WidgetTest, TheMouseIsFingerZero) {
    button("Play", {400, 300});
    input.mouse_button(0, true, {400, 300});
    step();
    input.mouse_button(0, false, {400, 300});
    step();
    EXPECT_EQ(receiver->clicks, 1);
    // A back end that also feeds the mouse as touch 0 gets one click per press, not two.
    input.mouse_button(0, true, {400, 300});
    input.touch(0, TouchPhase::began, {400, 300});
    step();
    input.mouse_button(0, false, {400, 300});
    input.touch(0, TouchPhase::ended, {400, 300});
    step(2);
    EXPECT_EQ(receiver->clicks, 2);
}

TEST_F(WidgetTest, InactiveOrDisabledWidgetsTakeNoTaps) {
    Button* b = button("Play", {400, 300});
    // Two separate switches are tried in turn: first the whole object is inactive, then the object
    // is active and the button component alone is disabled.
    b->object().set_active(false);
    tap({400, 300});
    b->object().set_active(true);
    b->set_enabled(false);
    tap({400, 300});
    EXPECT_EQ(receiver->clicks, 0);
    b->set_enabled(true);
    tap({400, 300});
    EXPECT_EQ(receiver->clicks, 1);
}

TEST_F(WidgetTest, GuiTextureHitTestsItsPixelRectWithOriginLowerLeft) {
    SceneObject* o = engine.create_object("Handle");
    auto* t = o->add_component<GuiTexture>();
    // Covers x 780..930 and y 55..205 in pixels. The points below fall just inside two opposite
    // corners, one pixel left of it, and on the top edge, which does not count as inside.
    t->pixel_inset = {780, 55, 150, 150};
    EXPECT_TRUE(t->hit_test({781, 56}));
    EXPECT_TRUE(t->hit_test({929, 204}));
    EXPECT_FALSE(t->hit_test({779, 100}));
    EXPECT_FALSE(t->hit_test({800, 205}));
    t->texture = TextureRef::load("tex:handle");
    t->color.a = 0.15f;
    std::vector<OverlayItem> items;
    ui.draw(items);
    ASSERT_EQ(items.size(), 1u);
    const auto& quad = std::get<OverlayQuad>(items[0]);
    // Hit testing uses a lower-left origin but the drawn quad a top-left one, so its y is the
    // screen height minus the top edge at 205.
    EXPECT_EQ(quad.rect, (Rect{780, 720 - 205, 150, 150}));
    EXPECT_FLOAT_EQ(quad.color.a, 0.15f);
    EXPECT_EQ(quad.texture, t->texture.image());
}

}  // namespace
}  // namespace rf::test
