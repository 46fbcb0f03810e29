// The follow cameras, the billboard, the fly-through camera and the levelling camera.
#include "aircraft/accelerometer_calibrator.h"
#include "game_fixture.h"
#include "mission/translate.h"
#include "view/cam_controller.h"
#include "view/fly_cam.h"
#include "view/look_at_target.h"
#include "view/waypoint_cam.h"

namespace rf {
namespace {

using test::expect_near;

struct Cameras : test::GameTest {
    Transform& at(const char* path) { return object(path).transform(); }
};

TEST_F(Cameras, ChaseCameraStandsBehindAndAboveAndLooksAtTheTarget) {
    load("cameras.json");
    run(1.0 / 60);
    // The target sits at the origin facing +z, so 10 back and 3 up gives (0, 3, -10). The view
    // direction is the target minus the camera position, normalized.
    expect_near(at("Chase").position(), {0, 3, -10});
    expect_near(at("Chase").forward(), glm::normalize(Vec3(0, -3, 10)));
}

TEST_F(Cameras, FrontCameraStandsAheadAndBelowAndLooksBack) {
    load("cameras.json");
    run(1.0 / 60);
    // Ten ahead along the forward axis and 7 lower; looking back at the origin gives the direction
    // (0, 7, -10).
    expect_near(at("Front").position(), {0, -7, 10});
    expect_near(at("Front").forward(), glm::normalize(Vec3(0, 7, -10)));
}

TEST_F(Cameras, FollowCamerasUseTheTargetsForwardAxis) {
    load("cameras.json");
    // After a quarter turn the horizontal offset must follow the target's forward axis, while the
    // height offset stays on the world's y axis.
    at("Target").set_euler({0, 90, 0});
    run(1.0 / 60);
    Vec3 forward = at("Target").forward();
    expect_near(at("Chase").position(), -forward * 10.0f + Vec3(0, 3, 0));
    expect_near(at("Front").position(), forward * 10.0f + Vec3(0, -7, 0));
}

TEST_F(Cameras, FollowCamerasSeeWhereTheTargetMovedInTheSameFrame) {
    load("cameras.json");
    component<Translate>("Target").TranslationSpeedZ = 1;
    run(1.0 / 60);
    expect_near(at("Target").position(), {0, 0, 1});
    // The target moved one unit in this frame, and the cameras stand at -10 + 1 and 10 + 1.
    // Positions of -10 and 10 would mean they had run before the move and trailed by a frame.
    expect_near(at("Chase").position(), {0, 3, -9});
    expect_near(at("Front").position(), {0, -7, 11});
}

TEST_F(Cameras, ChaseCameraRisesAboveTheGroundOnlyWhereItsPointLiesUnderIt) {
    struct Case {
        Vec3 target, euler, expected;
    };
    // The formula's point is the target minus 10 along its forward axis, 3 units lower.
    for (const Case& c : {Case{{0, 10, 0}, {0, 0, 0}, {0, 7, -10}},
                          Case{{0, 1, 0}, {0, 0, 0}, {0, 0.6f, -10}},     // under the ground: lifted
                          Case{{0, 20, 0}, {-90, 0, 0}, {0, 7, 0}},       // straight under the target
                          Case{{0, 5, 0}, {-90, 0, 0}, {0, 0.6f, 0}}}) {  // under the target and the ground
        // Loading again for each case keeps the camera from carrying over what it remembered of
        // the previous target position.
        load("cameras_ground.json");
        at("Target").set_position(c.target);
        at("Target").set_euler(c.euler);
        run(1.0 / 60);
        SCOPED_TRACE(testing::Message() << "target at " << c.target.y << ", pitch " << c.euler.x);
        expect_near(at("Chase").position(), c.expected);
        expect_near(at("Chase").forward(), glm::normalize(c.target - c.expected));
    }
}

TEST_F(Cameras, ChaseCameraHoldsAndWatchesTheSpotWhereItsTargetSankUnderTheSurface) {
    load("cameras_ground.json");
    run(1.0 / 60);
    expect_near(at("Chase").position(), {0, 7, -10});
    at("Target").set_position({0, -20, 0});  // fallen through the ground
    run(1.0 / 60);
    expect_near(at("Chase").position(), {0, 7, -10});
    // The camera looks at the spot on the surface above the sunken target, 0.6 up, the same
    // clearance that the camera itself keeps in the lifted cases.
    expect_near(at("Chase").forward(), glm::normalize(Vec3(0, 0.6f, 0) - Vec3(0, 7, -10)));
    at("Target").set_position({0, 10, 5});  // back above it: followed again
    run(1.0 / 60);
    // Following resumes at once, with no easing: height 10 - 3 = 7 and depth 5 - 10 = -5.
    expect_near(at("Chase").position(), {0, 7, -5});
}

TEST_F(Cameras, FollowCamerasStayPutWithoutATarget) {
    load("cameras.json");
    // The target goes before the first frame, so the cameras never get to follow it and must stay
    // where the scene placed them, without logging a dangling reference.
    engine().destroy_immediate(&object("Target"));
    LogCapture log;
    run(0.1);
    expect_near(at("Chase").position(), {100, 100, 100});
    expect_near(at("Front").position(), {100, 100, 100});
    EXPECT_FALSE(log.contains("Dangling"));
}

TEST_F(Cameras, BillboardTurnsItsBackToTheTargetAboutTheVerticalOnly) {
    load("billboards.json");
    run(1.0 / 60);
    // Multiplying the rotation by (0, 0, -1) gives the world direction of the billboard's back,
    // which has to point at the target. An up axis of exactly (0, 1, 0) shows that there is no
    // pitch or roll.
    expect_near(at("Two").rotation() * Vec3(0, 0, -1), {1, 0, 0});
    expect_near(at("Two").up(), {0, 1, 0});
    // The player stands lower than the billboard: it still only turns about the vertical.
    expect_near(at("Tagged").rotation() * Vec3(0, 0, -1), {0, 0, 1});
    expect_near(at("Tagged").up(), {0, 1, 0});
}

TEST_F(Cameras, BillboardSkipsOneFrameWhenItsTargetIsGoneThenFacesTheNext) {
    load("billboards.json");
    run(1.0 / 60);
    engine().destroy_immediate(&object("A"));
    run(1.0 / 60);
    auto& two = component<LookAtTarget>("Two");
    // The frame that finds the target gone only advances the index. The rotation is still the old
    // one here, and the turn to the next entry comes a frame later.
    EXPECT_EQ(two.index, 1);
    expect_near(at("Two").rotation() * Vec3(0, 0, -1), {1, 0, 0});
    run(1.0 / 60);
    expect_near(at("Two").rotation() * Vec3(0, 0, -1), {0, 0, -1});
}

TEST_F(Cameras, BillboardWithOneEntryKeepsTryingIt) {
    load("billboards.json");
    run(1.0 / 60);
    engine().destroy_immediate(&object("A"));
    run(0.1);
    // Six frames pass with the only entry gone. The index has to stay at 0, inside the list, and
    // the last rotation is kept.
    EXPECT_EQ(component<LookAtTarget>("One").index, 0);
    expect_near(at("One").rotation() * Vec3(0, 0, -1), {1, 0, 0});
}

TEST_F(Cameras, WaypointLoopIsTheObjectThenItsActiveDescendantsDepthFirst) {
    load("fly_path.json");
    std::vector<SceneObject*> loop;
    // The static list is filled by the load itself, as no frame has run yet. Its order is the
    // flying order, so W1a, the child of W1, comes before W2.
    for (auto& ref : WaypointCam::waypoints) loop.push_back(ref.get());
    std::vector<SceneObject*> expected = {&object("Path"), &object("Path/W1"), &object("Path/W1/W1a"),
                                          &object("Path/W2")};
    EXPECT_EQ(loop, expected);
}

TEST_F(Cameras, FlyCamMovesOnOnceTheWaypointIsCloserThanTheLimit) {
    load("fly_path.json");
    auto& fly = component<FlyCam>("Flyer");
    // The camera covers one unit per frame and measures the distance before it moves. The second
    // frame still sees 10.5, and only the third sees 9.5, so the limit lies between those two.
    run(2.0 / 60);
    EXPECT_EQ(fly.currentWaypoint, 0) << "10.5 units away before the second move";
    expect_near(at("Flyer").position(), {0, 0, -9.5f});
    run(1.0 / 60);
    EXPECT_EQ(fly.currentWaypoint, 1) << "9.5 units away";
}

TEST_F(Cameras, FlyCamHeadsForTheLoopsOwnObjectAfterTheLastWaypoint) {
    load("fly_path.json");
    auto& fly = component<FlyCam>("Flyer");
    // Index 3 is the last of the four entries, W2. Starting close to it makes one frame enough to
    // pass it, and the index wraps round to 0.
    fly.currentWaypoint = 3;
    at("Flyer").set_position({0, 0, -95});
    run(1.0 / 60);
    EXPECT_EQ(fly.currentWaypoint, 0);
    // This is the cosine of the angle between the heading and the direction to the origin. It
    // grows towards 1 as the camera turns that way, so comparing two samples shows the turn
    // without fixing its speed.
    float before = glm::dot(at("Flyer").forward(), glm::normalize(-at("Flyer").position()));
    run(0.5);
    float after = glm::dot(at("Flyer").forward(), glm::normalize(-at("Flyer").position()));
    EXPECT_GT(after, before) << "turning towards the Path object at the origin";
}

TEST_F(Cameras, FlyCamWithoutAWaypointLoopStaysPut) {
    auto* flyer = engine().create_object("Flyer");
    flyer->add_component<FlyCam>();
    // No scene is loaded, so nothing supplies a loop. The camera is built by hand and half a
    // second of frames must leave it at the origin.
    run(0.5);
    expect_near(flyer->transform().position(), {0, 0, 0});
}

TEST_F(Cameras, LevellingCameraResetsItsRotationAtOrBelowHeightTwentyOnly) {
    load("cam_controller.json");
    run(1.0 / 60);
    // All three are disturbed after their first frame, so a levelled camera shows (10, 20, 0)
    // again and an untouched one still shows (30, 40, 5). One frame is enough, as the reset is not
    // gradual.
    for (const char* name : {"Low", "Edge", "High"}) at(name).set_local_euler({30, 40, 5});
    run(1.0 / 60);
    expect_near(at("Low").local_euler(), {10, 20, 0}, 1e-3f);
    expect_near(at("Edge").local_euler(), {10, 20, 0}, 1e-3f);
    expect_near(at("High").local_euler(), {30, 40, 5}, 1e-3f);
}

TEST_F(Cameras, TiltAnglesFollowTheAxesOnDesktopAndTheCalibrationOnAPhoneAndTurnNothing) {
    struct Case {
        PlatformKind kind;
        bool heading_rises;
    };
    for (Case c : {Case{PlatformKind::desktop_player, true}, Case{PlatformKind::phone, false}}) {
        // The tilt angles build up over frames, so each platform starts from a fresh engine. The
        // platform is set before the load so that no frame runs on the wrong one.
        restart({});
        engine().service<App>().set_platform(c.kind);
        load("cam_controller.json");
        run(1.0 / 60);
        auto& high = component<CamController>("High");
        Vec3 start = high.tilt_angles();
        // The key and the calibrated tilt are both given on both platforms, so only the platform
        // kind decides which of them moves the angles.
        input().key("d", true);
        AccelerometerCalibrator::CalliberatedInput = {0, 1, 0};
        run(0.5);
        Vec3 tilt = high.tilt_angles();
        // Desktop: "Horizontal" 1 pulls heading towards 70. Phone: tilt x 0 pulls it towards 0.
        EXPECT_EQ(tilt.y > start.y, c.heading_rises) << int(c.kind);
        EXPECT_EQ(tilt.x > start.x, c.kind == PlatformKind::phone) << "tilt y 1 pulls pitch towards 45";
        // The angles changed for half a second, yet the rotation is the scene's own: they are
        // computed but not applied to the transform.
        expect_near(at("High").local_euler(), {10, 20, 0}, 1e-3f);
    }
}

}  // namespace
}  // namespace rf
