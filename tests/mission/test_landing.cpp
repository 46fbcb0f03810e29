// The landing ending of mission 6: the trigger hands the aircraft to the path mover, which flies
// it point by point at 4 units a second, and the mission completes once the scene says so.
#include "mission/ring_components.h"
#include "mission_fixture.h"

namespace rf {
namespace {

// Puts the aircraft on mission 6's landing trigger and follows what happens after it. The setup
// runs two frames there, after which the flight controller is off and PlaneMove steers along its
// list of three targets. The tests then look at the hand-over, the flight along the path, and the
// completion that follows levelComplete.
struct Landing : test::MissionTest {
    PlaneMove& mover() { return *object("Player").get_component<PlaneMove>(); }
    Vec3 at(const char* path) { return object(path).transform().position(); }
    Vec3 plane() { return at("Player"); }
    void SetUp() override {
        fly(6);
        run(1.2);
        object("Player").transform().set_position(at("Levels/Level6/LandingTrigger"));
        frame();
        frame();
    }
};

TEST_F(Landing, TheTriggerHandsTheAircraftToThePath) {
    EXPECT_FALSE(heli().enabled());
    // With the body and the collider removed as well, physics no longer acts on the aircraft and
    // the path mover alone decides its position.
    EXPECT_EQ(object("Player").get_component<RigidBody>(), nullptr);
    EXPECT_EQ(object("Player").get_component<BoxCollider>(), nullptr);
    EXPECT_TRUE(mover().enabled());
    ASSERT_EQ(mover().target.size(), 3u);
    EXPECT_EQ(mover().target[0].get(), &object("Levels/Level6/Path1"));
    EXPECT_TRUE(shown("Player/LandingCam"));
    EXPECT_FALSE(shown("Player/CameraOnComplete"));
}

TEST_F(Landing, TheAircraftMovesFourUnitsASecondAndTakesEachPointWithinFiveUnits) {
    const Vec3 start = plane();
    run(1);
    EXPECT_NEAR(glm::distance(start, plane()), 4, 0.1);
    const Vec3 towards = glm::normalize(at("Levels/Level6/Path1") - start);
    EXPECT_GT(glm::dot(glm::normalize(plane() - start), towards), 0.9999f) << "straight at the first point";
    for (int next = 1; next <= 2; ++next) {
        SCOPED_TRACE(next);
        const char* point = next == 1 ? "Levels/Level6/Path1" : "Levels/Level6/Path2";
        // The index moves on as soon as the current point is within 5 units, so both distances are
        // checked in the very frame of the change.
        ASSERT_TRUE(run_until([&] { return mover().index == next; }, 60));
        EXPECT_LT(mover().distance, 5);
        EXPECT_LT(glm::distance(plane(), at(point)), 5);
    }
    run(60);
    EXPECT_EQ(mover().index, 2) << "the last point is the end";
    // No further target follows the third, so the aircraft does not stop 5 units short but goes on
    // to the point itself.
    EXPECT_LT(glm::distance(plane(), at("Levels/Level6/Path3")), 1e-3);
}

TEST_F(Landing, TheMissionCompletesAfterTheSceneReportsTheLandingDone) {
    ASSERT_FALSE(Game_Manager::isComplete);
    // Called directly to stand in for the scene's report, which spares the test the whole flight.
    mover().levelComplete();
    EXPECT_TRUE(gm().isCompleteOnLand);
    ASSERT_TRUE(run_until([] { return Game_Manager::isComplete; }, 1.3));
    EXPECT_EQ(prefs().get_int("levelUnlock"), 2);
    run(1.5);
    // The reward is checked only after another 1.5 s, later than the unlocked level.
    EXPECT_EQ(prefs().get_int("Cash"), 500);
}

}  // namespace
}  // namespace rf
