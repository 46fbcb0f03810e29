/*
 * Loads whole scenes from JSON fixtures and works them as a player would, to check that widgets,
 * bindings, references and animators come out of a file properly connected. Each test loads its
 * scene first, steps frames where layout or input needs them, looks objects up by path, and reads
 * their state. Two tests look at the loader itself: one expects a bad file to be refused with a
 * precise message, and one checks that stored values are clamped. Paths and numbers in the tests
 * have to match the fixture files.
 */
#include "platform/core/codec.h"
#include "platform/scene/scenes.h"
#include "platform/ui/animator.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "widgets/widget_fixture.h"

namespace rf::test {
namespace {

// Owns a fresh engine for each test. The engine is declared first because the two references are
// taken from its services.
struct SceneWidgets : ::testing::Test {
    Engine engine;
    Input& input = engine.service<Input>();
    Scenes& scenes = engine.service<Scenes>();
    void SetUp() override { scenes.set_root(std::string(RF_SOURCE_DIR) + "/tests/widgets/fixtures"); }
    // Looks the object up on every call and dereferences it straight away, so it may be used only
    // after a scene with an object named Receiver has loaded.
    Receiver* receiver() { return engine.find("Receiver")->get_component<Receiver>(); }
    // Gives null both when the path leads nowhere and when the object lacks the component, so
    // callers can check one pointer.
    template <class T>
    T* at(const char* path) {
        SceneObject* o = engine.find(path);
        return o ? o->get_component<T>() : nullptr;
    }
    // Press and release go into separate frames, so the press is handled before the release
    // arrives.
    void tap(Vec2 p) {
        input.touch(0, TouchPhase::began, p);
        frames(engine, 1);
        input.touch(0, TouchPhase::ended, p);
        frames(engine, 1);
    }
};

TEST_F(SceneWidgets, ALevelListFromASceneFileScrollsClicksAndSteps) {
    ASSERT_TRUE(scenes.load_file_now("levels.json"));
    frames(engine, 2);
    auto* view = at<ScrollView>("Canvas/List");
    auto* bar = at<Scrollbar>("Canvas/Bar");
    ASSERT_TRUE(view && bar);
    EXPECT_NEAR(view->vertical_normalized_position(), 1, 1e-5f) << "the list starts at its top";
    EXPECT_NEAR(bar->value(), 1, 1e-5f);
    // The handle's share of the bar is the visible part of the content: 400 of 1200 units.
    EXPECT_NEAR(bar->size, 400.0f / 1200, 1e-5f);

    // The first card: x 110..390, y 390..490 (10 below the list's top edge at 500).
    tap({250, 450});
    EXPECT_EQ(receiver()->last_arg, 1);

    // The step button sets the scrollbar through a binding; the list follows.
    tap({600, 150});
    EXPECT_NEAR(bar->value(), 0.25f, 1e-5f);
    EXPECT_NEAR(view->vertical_normalized_position(), 0.25f, 1e-5f);
    // The handle is a third of the 400 pixel bar, which leaves 266.7 to travel, so at 0.25 it
    // starts at 100 + 66.7 = 166.7.
    EXPECT_NEAR(at<UiRect>("Canvas/Bar/Handle")->rect().y, 100 + 0.25f * (400 - 400.0f / 3), 1e-3f);
    tap({250, 450});  // the card has scrolled out of the masked list
    EXPECT_EQ(receiver()->last_arg, 1);

    // Dragging the list up by 100 canvas units scrolls towards its end, and the end-of-drag binding fires.
    float before = view->vertical_normalized_position();
    input.touch(0, TouchPhase::began, {250, 300});
    frames(engine, 1);
    input.touch(0, TouchPhase::moved, {250, 400});
    frames(engine, 1);
    input.touch(0, TouchPhase::ended, {250, 400});
    frames(engine, 1);
    // 800 of the 1200 units are hidden, so 100 units are 0.125 and the position goes from 0.25 to
    // 0.125.
    EXPECT_NEAR(view->vertical_normalized_position(), before - 100.0f / 800, 1e-4f);
    EXPECT_EQ(receiver()->drag_ends, 1);
    EXPECT_NEAR(bar->value(), view->vertical_normalized_position(), 1e-5f);
}

TEST_F(SceneWidgets, ASliderFromASceneFileIsDraggedToItsTop) {
    ASSERT_TRUE(scenes.load_file_now("levels.json"));
    frames(engine, 1);
    auto* slider = at<Slider>("Canvas/Throttle");
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    // 75 of the slider's 300 pixels is a quarter, just as 0.5 is a quarter of the top value 2.
    EXPECT_NEAR(at<UiRect>("Canvas/Throttle/Fill")->rect().height, 75, 1e-3f);
    // The slider: x 1200..1260, y 20..320.
    input.touch(3, TouchPhase::began, {1230, 100});
    frames(engine, 1);
    // The last two points lie above the top edge at 320, so the value has to stop at its maximum
    // while the finger moves on.
    for (float y : {200.f, 330.f, 500.f}) {
        input.touch(3, TouchPhase::moved, {1230, y});
        frames(engine, 1);
    }
    input.touch(3, TouchPhase::ended, {1230, 500});
    frames(engine, 1);
    EXPECT_FLOAT_EQ(slider->value(), 2);
    EXPECT_NEAR(at<UiRect>("Canvas/Throttle/Fill")->rect().height, 300, 1e-3f);
}

TEST_F(SceneWidgets, AnAnimatorFromASceneFileShowsOnItsTrigger) {
    ASSERT_TRUE(scenes.load_file_now("levels.json"));
    SceneObject* panel = engine.find("Canvas/OfferPanel");
    frames(engine, 1);
    auto* animator = panel->get_component<Animator>();
    EXPECT_EQ(animator->current_state(), "idle");
    // Goes through the lookup by name with JSON arguments, the way a binding in a scene reaches a
    // method.
    ASSERT_TRUE(invoke_method(*animator, "set_trigger", Json::array({"show"})));
    // 40 frames are two thirds of a second, enough for the state to reach its end and fire the
    // event there.
    frames(engine, 40);
    EXPECT_EQ(animator->current_state(), "show");
    EXPECT_FLOAT_EQ(panel->get_component<UiImage>()->color.a, 1);
    EXPECT_EQ(panel->get_component<Receiver>()->clicks, 1) << "the event at the state's end";
}

TEST_F(SceneWidgets, ABadTrackNamesTheFileObjectAndField) {
    // The capture has to exist before the load, since the message is logged while the file is
    // read.
    LogCapture log;
    EXPECT_FALSE(scenes.load_file_now("bad_animator.json"));
    EXPECT_TRUE(
        log.contains("bad_animator.json: object \"Panel\": Animator.states: [0]: tracks: [0]: keys[0]: "
                     "expected [time, 1 value(s)] for alpha"))
        << (log.lines().empty() ? "" : log.lines().back().text);
}

// Values read from a file go through the widgets' setters, after the file's own range is in place.
TEST_F(SceneWidgets, SceneFileValuesClampAsTheWidgetsOwnOperationsDo) {
    ASSERT_TRUE(scenes.load_file_now("properties.json"));
    static const NoReferences context;
    const std::tuple<const char*, const char*, const char*, float> cases[] = {
        {"Canvas/Fuel", "Slider", "value", 60},        {"Canvas/Fuel", "Slider", "max_value", 60},
        {"Canvas/Low", "Slider", "value", 5},          {"Canvas/Shifted", "Slider", "value", 7},
        {"Canvas/Steps", "Slider", "value", 3},        {"Canvas/Bar", "Scrollbar", "value", 1},
        {"Canvas/Under", "Scrollbar", "value", 0},     {"Canvas/Gauge", "UiImage", "fill_amount", 1},
        {"Canvas/Empty", "UiImage", "fill_amount", 0},
    };
    // Finds each type by name and reads the field through reflection, so the comparison is with
    // what the component really holds after loading.
    for (auto& [path, type, field, expected] : cases) {
        const TypeInfo* t = TypeRegistry::instance().find(type);
        Component* c = engine.find(path)->component_of_type(*t);
        ASSERT_NE(c, nullptr) << path;
        EXPECT_EQ(t->field(field)->get(*c, context), expected) << path << " " << type << "." << field;
    }
    // The stored value itself was clamped: a wider range later does not bring back the 100.
    auto* fuel = at<Slider>("Canvas/Fuel");
    fuel->set_max_value(200);
    EXPECT_FLOAT_EQ(fuel->value(), 60);
}

}  // namespace
}  // namespace rf::test
