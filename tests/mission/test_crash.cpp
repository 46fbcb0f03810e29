// Crashes in the gameplay scene: into the sea and into the terrain, the flags and "Failed", the
// parts falling apart, the failure presentation and its timings, and the surface probe.
#include "aircraft/collision_detect.h"
#include "aircraft/ray_cast.h"
#include "mission_fixture.h"
#include "platform/physics.h"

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

TEST_F(LandCrash, EveryPartFallsAndIsPushedByTheDetectorsPosition) {
    plane().set_position({10, 50, 20});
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

}  // namespace
}  // namespace rf
