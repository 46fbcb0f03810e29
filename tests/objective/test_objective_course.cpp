// The objective levels played: the vehicle flies, the finish gate clears the level and counts for
// the carousel, course gates must all be passed first, and hazards lose the level.
#include "objective/objective_flight.h"
#include "objective/objective_gate.h"
#include "objective/objective_goal.h"
#include "objective/objective_stick.h"
#include "objective_fixture.h"

namespace rf {
namespace {

using G = GameControllerScript;
using test::frames;

// Extends the shared objective fixture with two ways to act on a loaded level: hold and let_go
// work the HUD buttons through touch input, while place skips the flight and sets the vehicle down
// at a chosen point. Tests call load and then start_play before they expect a gate, the finish or
// a hazard to count.
struct Course : test::ObjectiveTest {
    SceneObject& player() { return *controller().playerRef.get(); }
    void hold(const char* name) {
        // The touch lands on the centre of the button's rectangle, and one frame lets the input
        // reach it. Finger 1 then stays down until let_go, so a test can hold one button at a
        // time.
        Rect r = control(name).get_component<UiRect>()->rect();
        input().touch(1, TouchPhase::began, r.center());
        frames(engine(), 1);
    }
    void let_go(const char* name) {
        Rect r = control(name).get_component<UiRect>()->rect();
        // The id must match the one hold used, or the release would belong to another finger and
        // the button would stay pressed.
        input().touch(1, TouchPhase::ended, r.center());
        frames(engine(), 1);
    }
    // Puts the vehicle at a point and lets one physics step see it there.
    void place(Vec3 p) {
        player().transform().set_position(p);
        run(0.05);
    }
};

TEST_F(Course, VehicleWaitsForPlayThenCruisesForward) {
    load(4);
    run(2);
    EXPECT_EQ(player().transform().position(), Vec3(0, 40, 0));
    start_play();
    run(1);
    const Vec3 p = player().transform().position();
    // One second of cruise at 30 units a second. The tolerance of 1.5 is 0.05 seconds of flight.
    EXPECT_NEAR(p.z, 30, 1.5f);
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_NEAR(p.y, 40, 1e-3f);
}

TEST_F(Course, HoldButtonsTurnAndClimbAndTheEngineSwitchStopsTheVehicle) {
    load(4);
    start_play();
    hold("Right");
    EXPECT_EQ(ObjectiveStick::position, Vec2(1, 0));
    run(1);
    let_go("Right");
    // The stick must be centred again before Climb is held, or the turn would go on into the
    // climb.
    EXPECT_EQ(ObjectiveStick::position, Vec2(0, 0));
    EXPECT_GT(player().transform().position().x, 5) << "turned right";
    hold("Climb");
    run(2);
    let_go("Climb");
    // The start height is 40, so the two seconds must gain more than 10 units.
    EXPECT_GT(player().transform().position().y, 50);
    tap(control("Engine ON/OFF"));
    EXPECT_FALSE(ObjectiveStick::engineOn);
    const Vec3 stopped = player().transform().position();
    run(1);
    // The comparison is exact, so even a slight drift with the engine off fails.
    EXPECT_EQ(player().transform().position(), stopped);
}

// The engine switch says what the engine does, from the start and after every press.
TEST_F(Course, TheEngineSwitchShowsTheEngineState) {
    load(4);
    start_play();
    // Looks the text up again on each call, so every check sees the caption as it is after the
    // last tap.
    auto caption = [&] { return control("Engine ON/OFF").child("Caption")->get_component<Text>()->text; };
    EXPECT_EQ(caption(), "ENGINE: ON");
    tap(control("Engine ON/OFF"));
    EXPECT_EQ(caption(), "ENGINE: OFF");
    const Color off = control("Engine ON/OFF").get_component<UiImage>()->color;
    tap(control("Engine ON/OFF"));
    EXPECT_EQ(caption(), "ENGINE: ON");
    EXPECT_NE(control("Engine ON/OFF").get_component<UiImage>()->color, off);
}

// Paused with the engine off, the player gets the switch back on resume and can fly on.
TEST_F(Course, AResumeWithTheEngineOffLeavesTheSwitchToStartIt) {
    load(4);
    start_play();
    tap(control("Engine ON/OFF"));
    tap(control("Pause"));
    tap("ObjectiveLevel/Hud/PauseDialogue/Resume");
    ASSERT_EQ(controller().currentState, G::isGamePlay);
    ASSERT_TRUE(control("Engine ON/OFF").active_in_hierarchy());
    tap(control("Engine ON/OFF"));
    EXPECT_TRUE(ObjectiveStick::engineOn);
    const Vec3 before = player().transform().position();
    run(1);
    // The bound of 20 lies under the 30 units that one second of full cruise covers.
    EXPECT_GT(glm::length(player().transform().position() - before), 20) << "flying again";
}

// The pointer turns to the next gate still to pass, then to the finish, with the distance to it,
// and shows only in play.
TEST_F(Course, ThePointerLeadsThroughTheGatesToTheFinish) {
    load(5);
    SceneObject& pointer = object("ObjectiveLevel/ChaseCamera/GoalPointer");
    SceneObject& arrow = object("ObjectiveLevel/ChaseCamera/GoalPointer/Arrow");
    SceneObject& distance = object("ObjectiveLevel/Hud/Readout/GoalDistance");
    EXPECT_FALSE(arrow.active_in_hierarchy()) << "not during the intro";
    start_play();
    frames(engine(), 1);
    // The goal holds the gates in the order the pointer follows and is itself the last target.
    const ObjectiveGoal& goal = *engine().find_component<ObjectiveGoal>();
    ASSERT_GE(goal.gates.size(), 2u);
    auto aims_at = [&](const SceneObject& target) {
        const Vec3 to = glm::normalize(target.transform().position() - pointer.transform().position());
        // A dot product above 0.999 between unit vectors means the pointer is less than about 2.6
        // degrees off the target.
        return glm::dot(pointer.transform().forward(), to) > 0.999f;
    };
    EXPECT_TRUE(arrow.active_in_hierarchy());
    EXPECT_TRUE(aims_at(*goal.gates[0]));
    const float to_gate =
        glm::length(goal.gates[0]->transform().position() - player().transform().position());
    // The readout rounds to whole metres, so 119.6 shows as "120 m".
    EXPECT_EQ(distance.get_component<Text>()->text, std::to_string(long(std::lround(to_gate))) + " m");
    // A passed gate is an inactive one, so switching it off stands for flying through it.
    goal.gates[0]->set_active(false);
    frames(engine(), 1);
    EXPECT_TRUE(aims_at(*goal.gates[1]));
    for (const Ref<SceneObject>& gate : goal.gates) gate->set_active(false);
    frames(engine(), 1);
    EXPECT_TRUE(aims_at(goal.object()));
    tap(control("Pause"));
    EXPECT_FALSE(arrow.active_in_hierarchy());
    EXPECT_FALSE(distance.active_in_hierarchy());
}

TEST_F(Course, FlyingStraightThroughTheFinishGateClearsTheFirstLevel) {
    prefs().set_int("Cash", 100);
    load(4);
    start_play();
    // After 16 seconds the vehicle has flown about 480 of the 520 units and play goes on. The next
    // 2.5 seconds bring it to about 555, past the gate.
    run(16);
    EXPECT_EQ(controller().currentState, G::isGamePlay);
    run(2.5);
    ASSERT_EQ(controller().currentState, G::isLevelClear) << "the gate is 520 units ahead at 30 a second";
    EXPECT_EQ(prefs().get_int("levelUnlock"), 4);
    EXPECT_TRUE(shown("ObjectiveLevel/Hud/WinningText"));
    const float left = controller().presentLevelTimer;
    EXPECT_NEAR(left, 340 - 18, 1);
    run(6.1);
    EXPECT_TRUE(shown("ObjectiveLevel/Hud/LevelClearDialogue"));
    // The payment is added to the 100 stored at the start. With 322.7 seconds left, int drops the
    // fraction of 3227 and the total is 100 + 400 + 3227 + 100 = 3827.
    EXPECT_EQ(prefs().get_int("Cash"), 100 + 400 + int(left * 10) + 100);
    EXPECT_EQ(controller().presentLevelTimer, left) << "the clock stopped at the clear";
}

TEST_F(Course, ClearsRecordTheirSceneForTheCarouselWithoutLoweringIt) {
    struct Case {
        int build_index;
        int stored;
        int expected;
    } cases[] = {{4, 3, 4}, {5, 4, 5}, {6, 5, 6}, {7, 6, 7}, {5, 7, 7}, {4, 0, 4}};
    // Each expected value is the larger of the stored number and the build index: clearing 5 with
    // 7 stored keeps 7, and clearing 4 with 0 stored gives 4.
    for (const Case& c : cases) {
        prefs().set_int("levelUnlock", c.stored);
        load(c.build_index);
        start_play();
        // Switches off the gates of the level, if it has some, so that the finish counts on the
        // first touch. The tag search returns other objects too, hence the component test.
        for (SceneObject* gate : engine().find_all_with_tag("Untagged"))
            if (gate->get_component<ObjectiveGate>()) gate->set_active(false);
        place(object("Course/Finish").transform().position());
        EXPECT_EQ(controller().currentState, G::isLevelClear) << c.build_index;
        EXPECT_EQ(prefs().get_int("levelUnlock"), c.expected) << c.build_index;
    }
}

TEST_F(Course, FinishCountsOnlyOnceEveryGateIsPassed) {
    load(5);
    start_play();
    const Vec3 finish = object("Course/Finish").transform().position();
    // Reaching the finish early must neither clear the level nor use up a gate: all four remain.
    place(finish);
    EXPECT_EQ(controller().currentState, G::isGamePlay);
    EXPECT_EQ(object("Course/Finish").get_component<ObjectiveGoal>()->remaining_gates(), 4);
    for (int i = 0; i < 4; ++i) {
        const std::string gate = "Course/Gate" + std::to_string(i);
        place(object(gate).transform().position());
        EXPECT_FALSE(object(gate).active_self()) << gate;
    }
    place({0, 40, 860});
    place(finish);
    EXPECT_EQ(controller().currentState, G::isLevelClear);
    EXPECT_EQ(prefs().get_int("levelUnlock"), 5);
}

TEST_F(Course, GatesAndGoalIgnoreTheVehicleOutsidePlay) {
    load(7);
    place(object("Course/Gate0").transform().position());
    EXPECT_TRUE(object("Course/Gate0").active_self()) << "intro: nothing counts";
    start_play();
    controller().pauseGame();
    controller().pauseElements(2);
    // The level is already lost when the vehicle reaches the finish, so the state must stay at
    // game over.
    controller().gameOver();
    place(object("Course/Finish").transform().position());
    EXPECT_EQ(controller().currentState, G::isGameOver);
    EXPECT_EQ(prefs().get_int("levelUnlock"), 0);
}

TEST_F(Course, DivingIntoTheSeaLosesTheLevel) {
    prefs().set_int("Cash", 640);
    load(4);
    start_play();
    hold("Dive");
    // At the full 15 a second the 40 units take about 2.7 seconds, which leaves over a second for
    // the dive to build up.
    run(4);
    EXPECT_EQ(controller().currentState, G::isGameOver) << "40 units down at up to 15 a second";
    EXPECT_TRUE(shown("ObjectiveLevel/Hud/GameOverDialogue"));
    EXPECT_EQ(prefs().get_int("Cash"), 640);
    const Vec3 p = player().transform().position();
    run(1);
    EXPECT_EQ(player().transform().position(), p) << "the vehicle stops with the level";
}

TEST_F(Course, EveryRockOfEveryLevelIsAHazard) {
    for (int build_index : {4, 6, 7}) {
        for (int rock = 0; rock < 3; ++rock) {
            // A hit ends play, so the level is loaded again for each rock.
            load(build_index);
            start_play();
            place(object("Course/Rock" + std::to_string(rock)).transform().position());
            EXPECT_EQ(controller().currentState, G::isGameOver)
                << "build index " << build_index << " rock " << rock;
        }
    }
}

TEST_F(Course, HazardAfterTheClearKeepsThePayment) {
    prefs().set_int("Cash", 0);
    load(4);
    start_play();
    place(object("Course/Finish").transform().position());
    ASSERT_EQ(controller().currentState, G::isLevelClear);
    // This point is below the sea, which loses a level still in play. After the clear the state
    // must hold.
    place({0, -5, 600});
    EXPECT_EQ(controller().currentState, G::isLevelClear);
    run(6.1);
    // Cash began at 0 and the fixed parts of the payment make 500, so the time left must have been
    // paid as well.
    EXPECT_GT(prefs().get_int("Cash"), 500);
}

}  // namespace
}  // namespace rf
