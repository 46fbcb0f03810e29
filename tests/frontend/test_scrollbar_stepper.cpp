// The level list's scrollbar stepper: steps, clamping, greyed ends and the first-frame position.
#include "frontend/scrollbar_incrementer.h"
#include "menu_fixture.h"
#include "platform/ui/scroll_view.h"

namespace rf::test {
namespace {

// Moves the level list's scrollbar with its two arrow buttons and checks the bar's value and which
// arrow can still be pressed. open_levels() swaps the pages by hand, without going through the
// hangar, and its step is the frame in which the bar takes its starting position from LockLevel. A
// test that needs a certain LockLevel must therefore store it before that call. Later frames leave
// the bar where it is. The last test builds a bare engine of its own.
struct Stepper : MenuTest {
    Stepper() { prefs().set_int("claimcash", 1); }

    void open_levels() {
        start_menu();
        object(main_page).set_active(false);
        object(level_page).set_active(true);
        step();
    }
    Scrollbar& bar() { return component<Scrollbar>(level_page + "/Scrollbar"); }
    ScrollbarIncrementer& forward() { return component<ScrollbarIncrementer>(level_page + "/Increment"); }
    ScrollbarIncrementer& back() { return component<ScrollbarIncrementer>(level_page + "/Decrement"); }
    bool forward_live() { return component<Button>(level_page + "/Increment").interactable; }
    bool back_live() { return component<Button>(level_page + "/Decrement").interactable; }
};

TEST_F(Stepper, NinePressesTakeTheBarFromZeroToOneAndGreyTheForwardButton) {
    open_levels();
    ASSERT_FLOAT_EQ(bar().value(), 0);
    // Eight steps of 0.118 reach 0.944, still short of the end. The ninth would give 1.062 and is
    // clamped to 1, which greys the button.
    for (int press = 1; press <= 8; ++press) {
        tap(level_page + "/Increment");
        EXPECT_NEAR(bar().value(), 0.118f * float(press), 1e-5);
        EXPECT_TRUE(forward_live()) << press;
    }
    tap(level_page + "/Increment");
    EXPECT_FLOAT_EQ(bar().value(), 1);
    EXPECT_FALSE(forward_live());
    EXPECT_TRUE(back_live());
    EXPECT_NEAR(component<ScrollView>(level_page + "/LevelList").horizontal_normalized_position(), 1, 1e-3)
        << "the bar moves the list";
}

TEST_F(Stepper, APressThatReachesOneOnlyByClampingAlsoGreysIt) {
    open_levels();
    // 0.95 + 0.118 = 1.068, so the end is reached by clamping after a single press.
    bar().set_value(0.95f);
    forward().Increment();
    EXPECT_FLOAT_EQ(bar().value(), 1);
    EXPECT_FALSE(forward_live());
}

TEST_F(Stepper, BackToZeroGreysTheBackButtonAndFreesTheForwardOne) {
    open_levels();
    bar().set_value(1);
    // Setting the bar to 1 does not grey the arrow by itself; a press at the end does, and the
    // rest of the test needs that state.
    forward().Increment();
    ASSERT_FALSE(forward_live());
    back().Decrement();
    EXPECT_NEAR(bar().value(), 1 - 0.118f, 1e-6);
    EXPECT_TRUE(forward_live());
    EXPECT_TRUE(back_live());
    // 0.1 is less than one step, so the press would give -0.018 and is clamped to 0.
    bar().set_value(0.1f);
    back().Decrement();
    EXPECT_FLOAT_EQ(bar().value(), 0);
    EXPECT_FALSE(back_live());
}

// Pairs a stored LockLevel with the bar's value after the first frame. The values are a table
// rather than a formula: 5 gives 0.6 but 6 gives 0.75, and 10 goes back to 0.
struct StartCase {
    int lock_level;
    float value;
};

class FirstFrame : public Stepper, public ::testing::WithParamInterface<StartCase> {};

TEST_P(FirstFrame, ScrollsToTheNewestOpenMission) {
    prefs().set_int("LockLevel", GetParam().lock_level);
    open_levels();
    EXPECT_FLOAT_EQ(bar().value(), GetParam().value);
    EXPECT_FALSE(forward().isCallOnce);
    EXPECT_FALSE(back().isCallOnce);
}

INSTANTIATE_TEST_SUITE_P(Menu, FirstFrame,
                         ::testing::Values(StartCase{0, 0}, StartCase{1, 0.2f}, StartCase{2, 0.3f},
                                           StartCase{3, 0.4f}, StartCase{4, 0.5f}, StartCase{5, 0.6f},
                                           StartCase{6, 0.75f}, StartCase{7, 0.8f}, StartCase{8, 0.9f},
                                           StartCase{9, 1.0f}, StartCase{10, 0}));

TEST_F(Stepper, ThePositionIsTakenOnceAndTheButtonsKeepTheirStates) {
    prefs().set_int("LockLevel", 9);
    open_levels();
    EXPECT_TRUE(forward_live()) << "positioning at 1 greys nothing";
    // Moves the bar away from the starting value of 1; if the position were taken again, the next
    // step would pull it back.
    bar().set_value(0.5f);
    step();
    EXPECT_FLOAT_EQ(bar().value(), 0.5f) << "only the first frame positions";
    bar().set_value(1);
    tap(level_page + "/Increment");
    EXPECT_FALSE(forward_live());
}

TEST_F(Stepper, TheLastCreatedStepperIsTheInstance) {
    open_levels();
    // Both arrows carry a stepper and the later one replaces the earlier as Instance, so the
    // result depends on the order in which the scene creates them.
    EXPECT_EQ(ScrollbarIncrementer::Instance.get(), &forward());
}

TEST(StepperSetup, AStepperWithoutItsPartsSaysSoAndChangesNothing) {
    Engine engine;
    LogCapture log;
    SceneObject* o = engine.create_object("Arrow");
    auto* button = o->add_component<Button>();
    auto* stepper = o->add_component<ScrollbarIncrementer>();
    SceneObject* bar_object = engine.create_object("Bar");
    auto* bar = bar_object->add_component<Scrollbar>();
    bar->set_value(0.5f);
    // The bar is the only part handed over, and that is not enough: both calls must log the
    // message and stop before touching anything.
    stepper->Target = bar;
    // Starts greyed, so a call that wrongly freed the button would show. The bar's 0.5 likewise
    // leaves room for a step either way.
    button->interactable = false;
    stepper->Increment();
    stepper->Decrement();
    EXPECT_EQ(log.count("Setup ScrollbarIncrementer first!"), 2u);
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    EXPECT_FALSE(button->interactable);
}

}  // namespace
}  // namespace rf::test
