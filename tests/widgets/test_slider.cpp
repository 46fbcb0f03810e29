/*
 * Checks how a slider turns touches and direct calls into a value, and how that value lays out its
 * fill and handle. Each test gets a fresh slider ranging from 0 to 5, and touches pass through
 * Input with a frame stepped after each, so values are read once the slider has reacted.
 */
#include "platform/ui/slider.h"
#include "widgets/widget_fixture.h"

namespace rf::test {
namespace {

struct SliderTest : WidgetTest {
    // A throttle-like slider, 400 x 40 at x 100..500, y 80..120, with fill and handle children.
    SceneObject* object = widget("Throttle", {0, 0}, {300, 100}, {400, 40});
    // Members initialise in declaration order, so object must stay above the lines that use it.
    Slider* slider = object->add_component<Slider>();
    UiRect* fill = widget("Fill", {0, 0}, {0, 0}, {0, 0}, object)->get_component<UiRect>();
    UiRect* handle = widget("Handle", {0, 0}, {0, 0}, {20, 40}, object)->get_component<UiRect>();
    void SetUp() override {
        object->add_component<UiImage>();
        fill->anchor_max = {0, 1};
        fill->pivot = {0, 0.5f};
        slider->fill_rect = fill;
        slider->handle_rect = handle;
        slider->set_max_value(5);
    }
};

TEST_F(SliderTest, DraggedToItsEndReadsItsMaximum) {
    drag({110, 100}, {500, 100});
    EXPECT_FLOAT_EQ(slider->value(), 5);
    drag({300, 100}, {1200, 90});  // past the end
    EXPECT_FLOAT_EQ(slider->value(), 5);
    drag({300, 100}, {20, 100});
    EXPECT_FLOAT_EQ(slider->value(), 0);
}

TEST_F(SliderTest, FollowsThePointerAndPlacesFillAndHandle) {
    // The press alone sets the value, before any move: (200 - 100) / 400 * 5 = 1.25.
    touch(TouchPhase::began, {200, 100});  // a quarter along
    EXPECT_FLOAT_EQ(slider->value(), 1.25f);
    touch(TouchPhase::moved, {400, 110});
    EXPECT_FLOAT_EQ(slider->value(), 3.75f);
    EXPECT_NEAR(fill->rect().width, 300, 1e-3f);
    EXPECT_NEAR(handle->rect().center().x, 400, 1e-3f);
    touch(TouchPhase::ended, {400, 110});
}

TEST_F(SliderTest, ValueStaysInItsRange) {
    slider->set_value(7);
    EXPECT_FLOAT_EQ(slider->value(), 5);
    slider->set_value(-1);
    EXPECT_FLOAT_EQ(slider->value(), 0);
    slider->set_value(4);
    slider->set_max_value(3);
    EXPECT_FLOAT_EQ(slider->value(), 3);
    slider->set_max_value(10);
    EXPECT_FLOAT_EQ(slider->value(), 3) << "a lowered maximum clipped the value for good";
    // The maximum is 10 by now, so the 3 below comes from rounding 2.6, not from clipping.
    slider->whole_numbers = true;
    slider->set_value(2.6f);
    EXPECT_FLOAT_EQ(slider->value(), 3);
}

TEST_F(SliderTest, NonInteractableSliderIgnoresPointers) {
    slider->interactable = false;
    // 2 lies off both ends, so a drag that got through would show as 5.
    slider->set_value(2);
    drag({110, 100}, {500, 100});
    EXPECT_FLOAT_EQ(slider->value(), 2);
}

TEST_F(SliderTest, VerticalSliderFollowsY) {
    UiRect* r = object->get_component<UiRect>();
    r->size_delta = {40, 400};  // x 280..320, y -100..300
    r->anchored_position = {300, 100};
    slider->direction = SliderDirection::top_to_bottom;
    // (300 - 200) / 400 * 5 = 1.25; measured from the bottom it would be 3.75.
    touch(TouchPhase::began, {300, 200});  // a quarter from the top
    EXPECT_FLOAT_EQ(slider->value(), 1.25f);
}

}  // namespace
}  // namespace rf::test
