// The aircraft's moving parts in the gameplay scene: ailerons, elevator and rudder follow the
// steering the aircraft flies by, and the propeller's blades give way to a blurred disc at speed.
#include "aircraft/control_surface.h"
#include "mission/game_manager.h"
#include "mission_fixture.h"
#include "platform/render/render.h"

namespace rf {
namespace {

struct MovingParts : test::MissionTest {
    std::string plane;  // "Player/Models/PlaneN/"

    void fly_aircraft(int aircraft) {
        prefs().set_int("SelectedVehicle", aircraft);
        plane = "Player/Models/Plane" + std::to_string(aircraft) + "/";
        fly(1);
        run(0.2);
    }
    SceneObject& part(const std::string& path) { return object((plane + path).c_str()); }
    // Where a point of a part's own frame lies in the aircraft's frame, so the aircraft's own bank
    // and pitch do not count.
    Vec3 in_aircraft(const std::string& path, Vec3 local) {
        return object("Player").transform().inverse_transform_point(
            part(path).transform().transform_point(local));
    }
    // The trailing edges: each surface's chord runs back from its hinge along -z.
    struct Edges {
        Vec3 aileron_l, aileron_r, elevator, rudder;
    };
    Edges edges() {
        const Vec3 back{0, 0, -0.4f};
        return {in_aircraft("WingL/AileronL", back), in_aircraft("WingR/AileronR", back),
                in_aircraft("Tail/Elevator", back), in_aircraft("Tail/Rudder", back)};
    }
    void hold(const char* key, double seconds) {
        input().key(key, true);
        run(seconds);
    }
    void release(const char* key) {
        input().key(key, false);
        run(0.5);
    }
};

TEST_F(MovingParts, TheSurfacesFollowTheStickOnEveryAircraft) {
    for (int aircraft = 0; aircraft < 3; ++aircraft) {
        SCOPED_TRACE(testing::Message() << "aircraft " << aircraft);
        fly_aircraft(aircraft);
        const Edges rest = edges();
        // Stick right: the right aileron's trailing edge rises and the left one's drops (a roll to
        // the right), the rudder's swings right; the elevator stays.
        hold("right", 0.8);
        Edges now = edges();
        EXPECT_GT(now.aileron_r.y - rest.aileron_r.y, 0.08f);
        EXPECT_LT(now.aileron_l.y - rest.aileron_l.y, -0.08f);
        EXPECT_GT(now.rudder.x - rest.rudder.x, 0.1f);
        EXPECT_NEAR(now.elevator.y, rest.elevator.y, 1e-3f);
        EXPECT_NEAR(part("WingR/AileronR").get_component<ControlSurface>()->angle, 18, 0.5f)
            << "full deflection";
        release("right");
        now = edges();
        EXPECT_NEAR(now.aileron_r.y, rest.aileron_r.y, 1e-3f) << "back at rest";
        EXPECT_NEAR(now.rudder.x, rest.rudder.x, 1e-3f);
        // Stick back (down): the elevator's trailing edge rises, for a nose-up pitch.
        hold("down", 0.8);
        now = edges();
        EXPECT_GT(now.elevator.y - rest.elevator.y, 0.1f);
        EXPECT_NEAR(now.aileron_r.y, rest.aileron_r.y, 1e-3f);
        release("down");
    }
}

TEST_F(MovingParts, TheBiplanesTopAileronsMoveWithTheBottomOnes) {
    fly_aircraft(1);
    const Vec3 back{0, 0, -0.4f};
    const Vec3 rest = in_aircraft("WingR/UpperAileronR", back);
    hold("left", 0.8);
    EXPECT_LT(in_aircraft("WingR/UpperAileronR", back).y - rest.y, -0.08f);
    EXPECT_LT(in_aircraft("WingR/AileronR", back).y - in_aircraft("WingL/AileronL", back).y, -0.2f);
}

TEST_F(MovingParts, TheElevatorFollowsTheAircraftWhenPitchIsInverted) {
    prefs().set_int("ControlInvertPitch", 1);
    fly_aircraft(0);
    throttle().set_value(1);
    const Vec3 rest = edges().elevator;
    hold("down", 1.0);
    // Inverted, the stick pulled back puts the nose down: the trailing edge goes down with it.
    EXPECT_LT(edges().elevator.y - rest.y, -0.1f);
    EXPECT_GT(heli().joyPos.y, 0.1f) << "the flight's own pitch input agrees";
}

TEST_F(MovingParts, TheSurfacesHoldStillWhilePausedAndAfterAFailure) {
    fly_aircraft(2);
    const Vec3 rest = edges().aileron_r;
    clock().set_time_scale(0);
    hold("right", 0.5);
    EXPECT_NEAR(edges().aileron_r.y, rest.y, 1e-4f) << "paused";
    clock().set_time_scale(1);
    run(0.5);
    const float deflected = edges().aileron_r.y;
    EXPECT_GT(deflected - rest.y, 0.08f);
    Game_Manager::isFailed = true;
    release("right");
    EXPECT_NEAR(edges().aileron_r.y, deflected, 1e-4f) << "a wreck's surfaces no longer answer the stick";
}

TEST_F(MovingParts, TheBlurReplacesTheBladesAtSpeed) {
    for (int aircraft = 0; aircraft < 3; ++aircraft) {
        SCOPED_TRACE(testing::Message() << "aircraft " << aircraft);
        fly_aircraft(aircraft);
        const MeshRenderer& blades = *part("Propeller/Blades").get_component<MeshRenderer>();
        const MeshRenderer& disc = *part("Propeller/Blur").get_component<MeshRenderer>();
        EXPECT_TRUE(blades.enabled() && !disc.enabled()) << "parked";
        throttle().set_value(1);
        run(1);
        EXPECT_TRUE(!blades.enabled() && disc.enabled()) << "flying";
        Game_Manager::isFailed = true;
        run(0.1);
        EXPECT_TRUE(blades.enabled() && !disc.enabled()) << "stopped by the failure";
    }
}

TEST_F(MovingParts, TheHangarShowsTheBladesAndSurfacesAtRest) {
    ASSERT_TRUE(engine().service<Scenes>().load_now(1));
    run(0.5);
    for (const Ref<SceneObject>& plane : menumanager::Instance->planes) {
        SCOPED_TRACE(plane->name());
        EXPECT_TRUE(
            object((plane->path() + "/Propeller/Blades").c_str()).get_component<MeshRenderer>()->enabled());
        for (const ControlSurface* surface : plane->get_components_in_children<ControlSurface>(true))
            EXPECT_EQ(surface->angle, 0);
    }
}

}  // namespace
}  // namespace rf
