// Layout props: per-frame drift and spin, steady spin, self-removal, hiding, the direction indicator
// and the behaviour-less components.
#include "game_fixture.h"
#include "mission/disable_object.h"
#include "mission/indictor_dir.h"
#include "mission/lock_rot.h"
#include "mission/temp_gamemanager.h"
#include "mission/translate.h"
#include "platform/core/codec.h"

namespace rf {
namespace {

using test::expect_near;

struct LayoutProps : test::GameTest {
    Transform& at(const char* path) { return object(path).transform(); }
};

TEST_F(LayoutProps, TranslateMovesAFixedAmountPerFrameAlongItsOwnAxes) {
    const std::pair<int, float> paces[] = {{60, 6}, {30, 3}};
    for (auto [fps, units] : paces) {
        // Both cases last one second of game time but differ in frame count, so a per-frame step
        // shows as a different result: 60 frames of 0.1 units make 6, and 30 make 3.
        restart({});
        load("props.json");
        run(1, 1.0 / fps);
        // Turned 90 degrees about y, so its own z is the world's x.
        expect_near(at("Drifter").position(), {units, 0, 0}, 1e-3f);
        // The spin is one degree per frame, so the angle equals the number of frames run.
        EXPECT_NEAR(at("Spinner").euler().y, float(fps), 1e-2f) << fps << " frames per second";
    }
}

TEST_F(LayoutProps, RotationScriptTurnsByDegreesPerSecondOnGameTime) {
    load("props.json");
    run(0.5, 1.0 / 30);
    // Half a second gives 45 degrees, that is 90 per second. Frames keep running at time scale 0
    // below, but game time does not advance and the angle must hold.
    EXPECT_NEAR(at("Turner").euler().y, 45, 1e-2f);
    engine().clock().set_time_scale(0);
    run(0.5);
    EXPECT_NEAR(at("Turner").euler().y, 45, 1e-2f);
}

TEST_F(LayoutProps, DestroyThisRemovesItsObjectTwoSecondsAfterItStarts) {
    load("props.json");
    // This is 117 frames, and the next run ends at frame 123. The two-second mark is frame 120,
    // which leaves three frames of slack on either side.
    run(1.95);
    EXPECT_NE(engine().find("Smoke"), nullptr);
    run(0.1);
    EXPECT_EQ(engine().find("Smoke"), nullptr);
}

TEST_F(LayoutProps, DisableHidesItsObjectWhenCalledByName) {
    load("props.json");
    ASSERT_TRUE(invoke_method(component<DisableObject>("Hider"), "Disable", Json::array()));
    // The component sits on Hider, but the object that goes inactive is Arrow.
    EXPECT_FALSE(object("Arrow").active_self());
}

TEST_F(LayoutProps, IndicatorTurnsByTheAngleBetweenThePlanesPositionAndTheTargetsForward) {
    // The plane stands at (10, 0, 0), so its position vector points along x. North's forward is z
    // and makes 90 degrees with it, East's is x and makes 0, and NorthEast's lies halfway at 45.
    const std::pair<const char*, float> cases[] = {{"North", 90}, {"East", 0}, {"NorthEast", 45}};
    for (auto [target, angle] : cases) {
        restart({});
        load("props.json");
        auto& indicator = component<indictorDir>("Indicator");
        indicator.targets = {&object(target)};
        run(1.0 / 60);
        EXPECT_NEAR(indicator.angleVal, angle, 1e-3f) << target;
        expect_near(indicator.player, {10, 0, 0});
        Vec3 euler = at("Indicator").euler();
        // The roll is the angle minus 90: North gives 0, East -90 and NorthEast -45. The
        // comparison goes through delta_angle because -90 may be read back as 270.
        EXPECT_NEAR(delta_angle(euler.z, angle - 90), 0, 1e-3f) << target;
        EXPECT_NEAR(delta_angle(euler.x, 0), 0, 1e-3f);
        EXPECT_NEAR(delta_angle(euler.y, 0), 0, 1e-3f);
    }
}

TEST_F(LayoutProps, WithSeveralTargetsTheLastOneDecides) {
    load("props.json");
    auto& indicator = component<indictorDir>("Indicator");
    // The order matters: North alone would give an angle of 90 and a roll of 0, so the values
    // below can only come from East, the last entry.
    indicator.targets = {&object("North"), &object("East")};
    run(1.0 / 60);
    EXPECT_NEAR(indicator.angleVal, 0, 1e-3f);
    EXPECT_NEAR(delta_angle(at("Indicator").euler().z, -90), 0, 1e-3f);
}

TEST_F(LayoutProps, IndicatorFollowsThePlaneAsItMoves) {
    load("props.json");
    auto& indicator = component<indictorDir>("Indicator");
    // Only the direction of the plane's position from the origin counts: (0, 0, 5) is parallel to
    // North's forward, so the angle falls from 90 to 0.
    at("Plane").set_position({0, 0, 5});
    run(1.0 / 60);
    EXPECT_NEAR(indicator.angleVal, 0, 1e-3f) << "flying along the north target's forward";
}

TEST_F(LayoutProps, ComponentsWithoutBehaviourLoadWithTheirFields) {
    load("props.json");
    auto& lock = component<lockRot>("Leftovers");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((Vec3{lock.av, lock.bv, lock.cv}), Vec3(1, 2, 3));
    auto& temp = component<Temp_Gamemanager>("Leftovers");
    EXPECT_EQ(temp.completeDialogue.get(), &object("Panels/Complete"));
    EXPECT_EQ(temp.failedDialogue.get(), &object("Panels/Failed"));
    EXPECT_EQ(temp.pauseDialogue.get(), &object("Panels/Pause"));
    for (const char* type : {"baloon_collide", "checkpointCLeared"})
        EXPECT_NE(object("Leftovers").component_of_type(*TypeRegistry::instance().find(type)), nullptr)
            << type;
}

}  // namespace
}  // namespace rf
