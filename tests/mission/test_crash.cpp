// Crashes in the gameplay scene: into the sea and into the terrain, the flags and "Failed", the
// parts falling apart, the failure presentation and its timings, and the surface probe.
#include <cmath>

#include "aircraft/collision_detect.h"
#include "aircraft/ray_cast.h"
#include "mission_fixture.h"
#include "platform/physics/physics.h"

namespace rf {
namespace {

struct Crash : test::MissionTest {
    void SetUp() override {
        fly(2);
        run(1.2);  // every component has its references
    }
    Transform& plane() { return object("Player").transform(); }
    // Puts the aircraft `above` units over the first surface straight below (x, z), nose down,
    // at full throttle, and flies until the run fails (at most 3 s).
    bool dive_at(float x, float z, float above = 4) {
        auto hit = engine().service<Physics>().raycast({x, 400, z}, {0, -1, 0});
        if (!hit) return false;
        plane().set_position(hit->point + Vec3(0, above, 0));
        heli().rot = Vec3(80, 0, 0);
        heli().joyPos = Vec2(0, 2.2f);
        heli().speed = 1;
        throttle().set_value(1);
        return run_until([] { return Game_Manager::isFailed; }, 3);
    }
    std::string surface_at(float x, float z) {
        auto hit = engine().service<Physics>().raycast({x, 400, z}, {0, -1, 0});
        return hit && hit->collider ? hit->collider->object().tag() : "";
    }
};

TEST_F(Crash, IntoTheSeaFailsTheRunWithTheSplash) {
    ASSERT_EQ(surface_at(0, 1500), "Water");
    ASSERT_TRUE(dive_at(0, 1500));
    EXPECT_TRUE(collisionDetect::isWaterDetected);
    EXPECT_EQ(prefs().get_int("Failed"), 1);
    EXPECT_TRUE(heli().rig->use_gravity);
}

TEST_F(Crash, ACrashRumblesTheGamePadOnce) {
    EXPECT_EQ(input().take_rumble().first, 0);
    ASSERT_TRUE(dive_at(0, 1500));
    EXPECT_EQ(input().take_rumble().first, 1);
    run(1);
    EXPECT_EQ(input().take_rumble().first, 0) << "once, on the contact that ends the run";
}

// Past the sea's edge there is nothing to hit: an aircraft going down there, with water under it at
// the last probe, crashes as into the sea instead of falling for ever.
TEST_F(Crash, PastTheSeasEdgeTheAircraftCrashesAsIntoTheSea) {
    ASSERT_EQ(surface_at(0, 1500), "Water");
    ASSERT_EQ(surface_at(0, 2300), "") << "beyond the sea";
    plane().set_position({0, 100, 1500});
    run(1);
    ASSERT_TRUE(rayCast::isWater);
    plane().set_position({0, 30, 2300});
    heli().rig->use_gravity = true;  // out of fuel in the air
    ASSERT_TRUE(run_until([] { return Game_Manager::isFailed; }, 8)) << "it fell for ever";
    EXPECT_TRUE(collisionDetect::isWaterDetected);
    EXPECT_EQ(prefs().get_int("Failed"), 1);
    EXPECT_TRUE(run_until([&] { return shown("Dialogs/FailedDialog"); }, 6));
}

// The first of a few places over land (the terrain says "Coll").
struct LandCrash : Crash {
    Vec2 land{0};
    void SetUp() override {
        Crash::SetUp();
        for (Vec2 p : {Vec2(0, -60), Vec2(0, 0), Vec2(200, 200), Vec2(-200, 300), Vec2(300, -200)})
            if (surface_at(p.x, p.y) == "Coll") {
                land = p;
                return;
            }
        FAIL() << "no land found";
    }
};

TEST_F(LandCrash, IntoTheTerrainFailsTheRunWithTheExplosion) {
    collisionDetect::isWaterDetected = true;  // left from an earlier run
    ASSERT_TRUE(dive_at(land.x, land.y));
    EXPECT_FALSE(collisionDetect::isWaterDetected);
    EXPECT_EQ(prefs().get_int("Failed"), 1);
    EXPECT_TRUE(heli().rig->use_gravity);
}

// Falling onto the ground after the clear (an empty tank, say) leaves the won run won.
TEST_F(LandCrash, AContactAfterTheClearFailsNothing) {
    Game_Manager::isComplete = true;
    dive_at(land.x, land.y);
    EXPECT_FALSE(Game_Manager::isFailed);
    EXPECT_EQ(prefs().get_int("Failed"), 0);
}

TEST_F(LandCrash, EveryPartFallsAndIsPushedByTheDetectorsPosition) {
    plane().set_position({10, 50, 20});
    frame(Clock::fixed_delta_time);  // the jump there is not part of the push
    std::vector<RigidBody*> parts = object("Player").get_components_in_children<RigidBody>();
    ASSERT_GT(parts.size(), 1u) << "the models carry bodies of their own";
    for (RigidBody* part : parts) {
        part->set_velocity(Vec3(0));
        part->set_angular_velocity(Vec3(0));
    }
    Contact contact;
    contact.other = engine().find_any("Terrain")->get_component<TerrainCollider>();
    object("Player").get_component<collisionDetect>()->on_contact_begin(contact);
    EXPECT_TRUE(Game_Manager::isFailed);
    for (RigidBody* part : parts) {
        EXPECT_TRUE(part->use_gravity) << part->object().name();
    }
    throttle().set_value(0);
    frame(Clock::fixed_delta_time);
    for (RigidBody* part : parts) {
        SCOPED_TRACE(part->object().name());
        const Vec3 expected =
            (Vec3(10, 50, 20) / part->mass + Vec3(0, -9.81f, 0)) * float(Clock::fixed_delta_time);
        test::expect_near(part->velocity(), expected, 0.05f);
    }
}

// The failure presentation after a crash, by the surface crashed into.
struct Failure : Crash {
    size_t effects(const std::string& name) {
        size_t n = 0;
        engine().for_each_object([&](SceneObject& o) {
            if (o.active_in_hierarchy() && o.name().rfind(name, 0) == 0) ++n;
            return true;
        });
        return n;
    }
    void crash(bool water) {
        collisionDetect::isWaterDetected = water;
        Game_Manager::isFailed = true;
        frame();
    }
};

TEST_F(Failure, TheDialogFollowsFourAndAHalfSecondsOfGameTimeAfterTheCrash) {
    LogCapture log;
    crash(false);
    EXPECT_TRUE(shown("Player/Pilot"));
    EXPECT_TRUE(shown("Player/CrashSmoke"));
    EXPECT_FALSE(shown("UICamera/HUD"));
    EXPECT_TRUE(log.contains("levelfailed"));
    clock().set_time_scale(0);
    run(10);
    EXPECT_FALSE(shown("Dialogs/FailedDialog")) << "game time, not real time";
    clock().set_time_scale(1);
    run(4.5 - 2 * test::k_frame);
    EXPECT_FALSE(shown("Dialogs/FailedDialog"));
    EXPECT_FALSE(log.contains("Interstitial is not ready yet"));
    run(2 * test::k_frame);
    EXPECT_TRUE(shown("Dialogs/FailedDialog"));
    EXPECT_TRUE(shown("Dialogs/FailedDialog/FailBanner"));
    EXPECT_FALSE(shown("Player/Pilot"));
    EXPECT_EQ(log.count("Interstitial is not ready yet"), 1u);
}

TEST_F(Failure, SeaGivesASplashAndLandAnExplosionAboveTheAircraft) {
    for (bool water : {true, false}) {
        SCOPED_TRACE(water ? "sea" : "land");
        restart({});
        SetUp();
        const Vec3 at = object("Player").transform().position();
        crash(water);
        EXPECT_EQ(effects("Splash"), water ? 1u : 0u);
        EXPECT_EQ(effects("Explosion"), water ? 0u : 1u);
        engine().for_each_object([&](SceneObject& o) {
            if (o.active_in_hierarchy() &&
                (o.name().rfind("Splash", 0) == 0 || o.name().rfind("Explosion", 0) == 0))
                test::expect_near(o.transform().position(), at + Vec3(0, 1, 0), 0.05f);
            return true;
        });
        EXPECT_EQ(shown("Player/CrashSmoke"), true) << "shown by the failure step in both cases";
        run(5);
        EXPECT_FALSE(collisionDetect::isWaterDetected) << "cleared with the dialog";
    }
}

TEST_F(Failure, ASecondFailureInTheRunRepeatsNeitherThePresentationNorTheInterstitial) {
    LogCapture log;
    crash(false);
    run(5);
    ASSERT_EQ(log.count("Interstitial is not ready yet"), 1u);
    const size_t explosions = effects("Explosion");
    gm().timercontrol = 0;  // time up as well
    Game_Manager::isFailed = true;
    run(6);
    gm().failedSoundEffect();
    EXPECT_EQ(log.count("Interstitial is not ready yet"), 1u);
    EXPECT_EQ(log.count("levelfailed"), 1u);
    EXPECT_LE(effects("Explosion"), explosions);
}

TEST_F(Failure, NoPresentationWhilePausedOrOnceComplete) {
    gm().onPauseClick();
    crash(false);
    EXPECT_FALSE(shown("Player/Pilot"));
    gm().onResumeClick();
    frame();
    EXPECT_TRUE(shown("Player/Pilot")) << "it comes once the run goes on";
    restart({});
    SetUp();
    Game_Manager::isComplete = true;
    crash(false);
    EXPECT_FALSE(shown("Player/Pilot"));
}

// The surface probe, run by hand over a known spot.
struct Probe : Crash {
    rayCast& probe() { return *object("Player/Probe").get_component<rayCast>(); }
    Vec3 ground(Vec2 at) {
        auto hit = engine().service<Physics>().raycast({at.x, 400, at.y}, {0, -1, 0});
        return hit ? hit->point : Vec3(0, -1000, 0);
    }
    // Levels the aircraft high over `ground` and puts the emitter `above` units over it.
    void emitter_over(Vec3 ground, float above) {
        plane().set_position(ground + Vec3(0, 60, 0));
        plane().set_euler(Vec3(0));
        object("Player/RayEmitter").transform().set_position(ground + Vec3(0, above, 0));
    }
};

TEST_F(Probe, LandCountsAsCloseBelowTwoPointFourUnitsFromTheEmitter) {
    Vec2 land{0};
    for (Vec2 p : {Vec2(0, -60), Vec2(0, 0), Vec2(200, 200), Vec2(-200, 300)})
        if (surface_at(p.x, p.y) == "Coll") land = p;
    ASSERT_EQ(surface_at(land.x, land.y), "Coll");
    const Vec3 below = ground(land);
    const std::pair<float, bool> cases[] = {{2.39f, true}, {0.5f, true}, {30, false}};
    for (auto [above, close] : cases) {
        SCOPED_TRACE(above);
        rayCast::isWater = true;
        rayCast::isLandDistance = !close;
        emitter_over(below, above);
        probe().raycaster();
        EXPECT_FALSE(rayCast::isWater);
        EXPECT_EQ(rayCast::isLandDistance, close);
        EXPECT_NEAR(probe().distance, above, 1e-3);
    }
    // 2.4 as measured: nudge the emitter up until the float distance first reaches 2.4.
    float above = 2.399f;
    emitter_over(below, above);
    probe().raycaster();
    for (int i = 0; i < 100000 && probe().distance < 2.4f; ++i) {
        above = std::nextafter(above, 3.0f);
        emitter_over(below, above);
        probe().raycaster();
    }
    ASSERT_GE(probe().distance, 2.4f);
    ASSERT_LT(probe().distance, 2.4001f);
    EXPECT_FALSE(rayCast::isLandDistance);
}

TEST_F(Probe, WaterSetsItsFlagAndLeavesTheLandDistanceAndNothingBelowChangesNothing) {
    const Vec3 sea = ground({0, 1500});
    for (bool before : {true, false}) {
        rayCast::isWater = false;
        rayCast::isLandDistance = before;
        emitter_over(sea, 1);
        probe().raycaster();
        EXPECT_TRUE(rayCast::isWater);
        EXPECT_EQ(rayCast::isLandDistance, before);
    }
    plane().set_position({100000, 50, 100000});
    for (bool before : {true, false}) {
        rayCast::isWater = before;
        rayCast::isLandDistance = !before;
        probe().raycaster();
        EXPECT_EQ(rayCast::isWater, before);
        EXPECT_EQ(rayCast::isLandDistance, !before);
    }
}

TEST_F(Probe, ProbesEverySevenTenthsOfASecondOfGameTime) {
    emitter_over(ground({0, 1500}), 1);
    rayCast::isWater = false;
    ASSERT_TRUE(run_until([] { return rayCast::isWater; }, 0.75));
    rayCast::isWater = false;
    run(0.65);
    EXPECT_FALSE(rayCast::isWater) << "not yet";
    run(0.1);
    EXPECT_TRUE(rayCast::isWater);
}

}  // namespace
}  // namespace rf
