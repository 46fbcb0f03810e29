// The Bullet world: gravity, triggers and contacts from real overlap, ray casts, shapes, removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "platform/physics/physics_world.h"

namespace rf {
namespace {

// Builds small scenes in a PhysicsWorld and compares what its steps, ray casts, edits and removals
// report with geometry worked out by hand. A test adds bodies and colliders, keeps the returned
// ids, then moves, steps or casts. Poses are in world space for bodies and colliders alike, body
// id 0 stands for no body, and box sizes are full edge lengths. A begin event needs an overlap
// that was absent in the step before, so the order of moves and steps matters.
ShapeSpec box(Vec3 size) {
    return {.kind = ShapeKind::box, .size = size};
}
ShapeSpec sphere(float r) {
    return {.kind = ShapeKind::sphere, .radius = r};
}
Pose at(Vec3 p) {
    return {p, glm::identity<Quat>()};
}

// Pairs hold the smaller id first, so the ids are sorted before the search and callers may pass
// them either way round: 7 and 3 look for {3, 7}.
bool has_pair(const std::vector<TriggerPair>& list, PhysicsId x, PhysicsId y) {
    return std::find(list.begin(), list.end(), TriggerPair{std::min(x, y), std::max(x, y)}) != list.end();
}

class PhysicsWorldTest : public ::testing::Test {
  protected:
    // A kinematic body carrying one solid sphere of radius 0.5.
    PhysicsId probe(Vec3 p, PhysicsId* collider = nullptr) {
        // The body comes first because the collider needs its id. Both get p, as a collider's pose
        // is not relative to its body; the sphere ends up at the body's centre.
        PhysicsId b = world.add_body({.kinematic = true}, at(p));
        PhysicsId c = world.add_collider(sphere(0.5f), false, b, at(p));
        if (collider) *collider = c;
        return b;
    }
    PhysicsWorld world;
};

// Fifty steps give 9.81 * 0.0004 * 1275 = 5.003, a little more than the exact 4.905, because each
// step updates the speed before the position. Frozen and kinematic bodies keep their height even
// with use_gravity set.
TEST_F(PhysicsWorldTest, GravityMovesOnlyFreeDynamicBodies) {
    struct Case {
        BodySpec spec;
        float expected_drop;  // after 1 s of 0.02 s steps
    } cases[] = {
        {{.use_gravity = true}, 0.5f * 9.81f * 1.02f},  // semi-implicit Euler: g dt^2 n(n+1)/2
        {{.use_gravity = false}, 0},
        {{.use_gravity = true, .freeze_all = true}, 0},
        {{.kinematic = true, .use_gravity = true}, 0},
    };
    for (const Case& c : cases) {
        PhysicsId b = world.add_body(c.spec, at({0, 100, 0}));
        world.add_collider(sphere(0.5f), false, b, at({0, 100, 0}));
        for (int i = 0; i < 50; ++i) world.step();
        EXPECT_NEAR(100 - world.body_pose(b).position.y, c.expected_drop, 0.01f)
            << "kinematic " << c.spec.kinematic << " gravity " << c.spec.use_gravity << " freeze "
            << c.spec.freeze_all;
        // Removing the body leaves its sphere behind as a static collider, so spheres pile up
        // across the cases. The falling case has to run first: after the second one a sphere stays
        // at y = 100, where a later faller would start inside it.
        world.remove_body(b);
    }
}

TEST_F(PhysicsWorldTest, TriggerBeginsStaysAndEndsWithTheOverlap) {
    PhysicsId trigger = world.add_collider(box({2, 2, 2}), true, 0, at({0, 0, 0}));
    PhysicsId ball = 0;
    PhysicsId body = probe({-3, 0, 0}, &ball);
    // Sphere radius 0.5 against a box reaching to |x| = 1: touching while |x| < 1.5.
    struct Step {
        float x;
        const char* expected;
    } steps[] = {{-2, "none"}, {-1.4f, "begin"}, {0, "stay"}, {1.4f, "stay"}, {1.6f, "end"}, {3, "none"}};
    // The steps share one world, so each result depends on the one before: -1.4 begins because -2
    // was outside, while 1.4 stays because 0 was inside. The end is reported once, at 1.6, and is
    // gone by the next step.
    for (const Step& s : steps) {
        world.set_body_pose(body, at({s.x, 0, 0}));
        const StepEvents& e = world.step();
        std::string got = has_pair(e.trigger_begin, trigger, ball)  ? "begin"
                          : has_pair(e.trigger_stay, trigger, ball) ? "stay"
                          : has_pair(e.trigger_end, trigger, ball)  ? "end"
                                                                    : "none";
        EXPECT_EQ(got, s.expected) << "at x = " << s.x;
        EXPECT_TRUE(e.contact_begin.empty());
    }
}

// Placing the cube diagonally lets the bounds overlap while the shapes stay apart, which a test of
// bounds alone would report. An edge of 0.5 puts the corner 0.25 from the cube's centre on each
// axis, hence 1 - 0.25 = 0.75.
TEST_F(PhysicsWorldTest, TriggerNeedsRealContactNotOverlappingBounds) {
    PhysicsId trigger = world.add_collider(sphere(1), true, 0, at({0, 0, 0}));
    PhysicsId body = world.add_body({.kinematic = true}, at({1, 1, 0}));
    PhysicsId cube = world.add_collider(box({0.5f, 0.5f, 0.5f}), false, body, at({1, 1, 0}));
    // The cube's nearest corner (0.75, 0.75) lies 1.06 from the centre: bounds overlap, shapes do not.
    EXPECT_TRUE(world.step().trigger_begin.empty());
    world.set_body_pose(body, at({0.9f, 0.9f, 0}));  // corner at 0.92 from the centre
    EXPECT_TRUE(has_pair(world.step().trigger_begin, trigger, cube));
}

// Two overlaps must stay silent: a static trigger with a static box, and a box with a trigger on
// the same body. The body's sphere reaches back to x = 4 and the static boxes end at 1, so no
// other pair can arise.
TEST_F(PhysicsWorldTest, PairsWithoutABodyOrWithinOneBodyAreNeverReported) {
    world.add_collider(box({2, 2, 2}), true, 0, at({0, 0, 0}));
    world.add_collider(box({2, 2, 2}), false, 0, at({0, 0.5f, 0}));
    PhysicsId body = world.add_body({.use_gravity = false}, at({5, 0, 0}));
    world.add_collider(box({1, 1, 1}), false, body, at({5, 0, 0}));
    world.add_collider(sphere(1), true, body, at({5, 0, 0}));
    for (int i = 0; i < 3; ++i) {
        const StepEvents& e = world.step();
        EXPECT_TRUE(e.trigger_begin.empty() && e.trigger_stay.empty() && e.contact_begin.empty());
    }
}

// The ground's top is at y = 0 and the cube's underside starts at 0.5, so it lands at about sqrt(2
// * 9.81 * 0.5) = 3.1. The 200 steps last 4 s, long enough to expose a begin that repeats while
// the cube rests.
TEST_F(PhysicsWorldTest, SolidContactBeginsOnceForABodyComingToRest) {
    PhysicsId ground = world.add_collider(box({10, 1, 10}), false, 0, at({0, -0.5f, 0}));
    PhysicsId body = world.add_body({}, at({0, 1, 0}));
    PhysicsId cube = world.add_collider(box({1, 1, 1}), false, body, at({0, 1, 0}));
    int begins = 0;
    for (int i = 0; i < 200; ++i) {
        for (const ContactEvent& c : world.step().contact_begin) {
            ++begins;
            // The order of a and b follows the ids, not which shape moved, so the normal and the
            // velocity below are chosen by comparing with cube.
            ASSERT_EQ(c.a, std::min(ground, cube));
            ASSERT_EQ(c.b, std::max(ground, cube));
            // The normal points from b towards a; the cube sits above the ground.
            Vec3 cube_away_from_ground = c.a == cube ? c.normal : -c.normal;
            EXPECT_GT(cube_away_from_ground.y, 0.99f);
            EXPECT_NEAR(c.point.y, 0, 0.05f);
            Vec3 cube_velocity = c.a == cube ? c.velocity_a : c.velocity_b;
            EXPECT_LT(cube_velocity.y, -2.5f);  // it hit the ground falling
        }
    }
    EXPECT_EQ(begins, 1);
    EXPECT_NEAR(world.body_pose(body).position.y, 0.5f, 0.02f);
}

// The wall's near face is at x = 4.5 and the ball at 4.2 reaches 4.7, so the jump ends in an
// overlap of 0.2. The very next step must find it, for a dynamic and for a kinematic body.
TEST_F(PhysicsWorldTest, TeleportedBodiesReportContactInTheNextStep) {
    struct Case {
        BodySpec spec;
    } cases[] = {{{.use_gravity = false}}, {{.kinematic = true}}};
    for (const Case& c : cases) {
        PhysicsWorld w;
        PhysicsId wall = w.add_collider(box({1, 4, 4}), false, 0, at({5, 0, 0}));
        PhysicsId body = w.add_body(c.spec, at({0, 0, 0}));
        PhysicsId ball = w.add_collider(sphere(0.5f), false, body, at({0, 0, 0}));
        EXPECT_TRUE(w.step().contact_begin.empty());
        w.set_body_pose(body, at({4.2f, 0, 0}));
        const StepEvents& e = w.step();
        ASSERT_EQ(e.contact_begin.size(), 1u) << "kinematic " << c.spec.kinematic;
        EXPECT_EQ(e.contact_begin[0].a, std::min(wall, ball));
        EXPECT_EQ(e.contact_begin[0].b, std::max(wall, ball));
    }
}

// The ended pairs come back from remove_collider itself and the next step does not repeat them, so
// a caller that drops the return value misses the end.
TEST_F(PhysicsWorldTest, RemovingAColliderEndsItsPairsAtOnce) {
    PhysicsId trigger = world.add_collider(box({2, 2, 2}), true, 0, at({0, 0, 0}));
    PhysicsId ball = 0;
    probe({0, 0, 0}, &ball);
    ASSERT_TRUE(has_pair(world.step().trigger_begin, trigger, ball));
    std::vector<TriggerPair> ended = world.remove_collider(trigger);
    EXPECT_TRUE(has_pair(ended, trigger, ball));
    const StepEvents& e = world.step();
    EXPECT_TRUE(e.trigger_end.empty() && e.trigger_stay.empty());
    EXPECT_FALSE(world.has_collider(trigger));
    EXPECT_TRUE(world.remove_collider(trigger).empty());  // a stale id is harmless
}

// The ball outlives its body and stays in place with body 0. A static ball in a static trigger is
// a pair without a body, so it ends and remove_body hands it back.
TEST_F(PhysicsWorldTest, RemovingABodyLeavesItsCollidersStaticAndEndsTheirPairs) {
    PhysicsId trigger = world.add_collider(box({2, 2, 2}), true, 0, at({0, 0, 0}));
    PhysicsId ball = 0;
    PhysicsId body = probe({0.2f, 0, 0}, &ball);
    ASSERT_TRUE(has_pair(world.step().trigger_begin, trigger, ball));
    EXPECT_TRUE(has_pair(world.remove_body(body), trigger, ball));
    EXPECT_EQ(world.collider_body(ball), 0u);
    const StepEvents& e = world.step();
    EXPECT_TRUE(e.trigger_end.empty() && e.trigger_stay.empty());
    // The ray first crosses the trigger, whose top is at y = 1, and then meets the ball's top at
    // 0.5. The hit shows that the ball is still there and that rays pass through triggers.
    std::optional<RayHit> hit = world.raycast({0.2f, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ball);
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);
    world.set_body_pose(body, at({9, 9, 9}));  // a stale body id is ignored
    world.add_force_at_position(body, {1, 0, 0}, {0, 0, 0});
    world.step();
}

// The sensor sits on another body, so the pair still has one after the ball turns static. Nothing
// is returned as ended, and the next step says stay, not begin.
TEST_F(PhysicsWorldTest, PairsWithAnotherBodyOutliveARemovedBody) {
    PhysicsId ball = 0;
    PhysicsId body = probe({0, 0, 0}, &ball);
    PhysicsId other = world.add_body({.kinematic = true}, at({0.5f, 0, 0}));
    PhysicsId sensor = world.add_collider(sphere(1), true, other, at({0.5f, 0, 0}));
    ASSERT_TRUE(has_pair(world.step().trigger_begin, ball, sensor));
    EXPECT_TRUE(world.remove_body(body).empty());
    EXPECT_TRUE(has_pair(world.step().trigger_stay, ball, sensor));
}

// A force of 10 on a mass of 2 for 0.02 s gives a speed of 0.1 along z. The arm (1, 0, 0) crossed
// with (0, 0, 10) is (0, -10, 0), so the spin is about -y. A force that persisted would make the
// speed 0.2 after the second step.
TEST_F(PhysicsWorldTest, ForceAtAPointPushesAndSpinsForOneStep) {
    PhysicsId body = world.add_body({.mass = 2, .use_gravity = false}, at({0, 0, 0}));
    world.add_collider(box({1, 1, 1}), false, body, at({0, 0, 0}));
    // Pushing at a point off the centre turns the body about r x F.
    world.add_force_at_position(body, {0, 0, 10}, {1, 0, 0});
    world.step();
    Vec3 v = world.velocity(body);
    EXPECT_NEAR(v.z, 10.0f / 2 * 0.02f, 1e-4f);
    Vec3 w = world.angular_velocity(body);
    Vec3 torque_axis = glm::cross(Vec3(1, 0, 0), Vec3(0, 0, 10));
    EXPECT_GT(glm::dot(w, torque_axis), 0);
    EXPECT_NEAR(w.x, 0, 1e-4f);
    world.step();
    EXPECT_NEAR(world.velocity(body).z, v.z, 1e-6f);  // the force acted for one step only
}

TEST_F(PhysicsWorldTest, RaycastHitsTheEnteredSurface) {
    PhysicsId ground = world.add_collider(box({20, 1, 20}), false, 0, at({0, -0.5f, 0}));
    PhysicsId cube = world.add_collider(box({2, 2, 2}), false, 0, at({5, 1, 0}));
    world.add_collider(box({4, 4, 4}), true, 0, at({0, 4, 0}));  // a trigger in the way
    // An expected id of 0 marks a miss, and the rest of that row is not compared. The first
    // direction has length 3, yet the distance must be 10 in world units. A length of 9.5 stops
    // short of the ground 10 below. The ray from y = -5 enters through the underside at -1, so
    // that normal points down.
    struct Case {
        Vec3 origin, direction;
        float length;
        PhysicsId expected;
        Vec3 point, normal;
    } cases[] = {
        {{0, 10, 0}, {0, -3, 0}, PhysicsWorld::k_unlimited, ground, {0, 0, 0}, {0, 1, 0}},
        {{0, 10, 0}, {0, -1, 0}, 9.5f, 0, {}, {}},
        {{-5, 1, 0}, {1, 0, 0}, PhysicsWorld::k_unlimited, cube, {4, 1, 0}, {-1, 0, 0}},
        {{5, 1, 0}, {0, -1, 0}, PhysicsWorld::k_unlimited, ground, {5, 0, 0}, {0, 1, 0}},  // starts inside
                                                                                           // the cube
        {{0, 10, 0}, {0, 1, 0}, PhysicsWorld::k_unlimited, 0, {}, {}},
        {{0, -5, 0}, {0, 1, 0}, 100, ground, {0, -1, 0}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        std::optional<RayHit> hit = world.raycast(c.origin, c.direction, c.length);
        ASSERT_EQ(hit.has_value(), c.expected != 0) << "from y " << c.origin.y << " x " << c.origin.x;
        if (!hit) continue;
        EXPECT_EQ(hit->collider, c.expected);
        EXPECT_NEAR(glm::length(hit->point - c.point), 0, 1e-3f);
        EXPECT_NEAR(hit->distance, glm::length(c.point - c.origin), 1e-3f);
        EXPECT_NEAR(glm::dot(hit->normal, c.normal), 1, 1e-3f);
    }
}

// Floats near 4000 are about 2.4e-4 apart, coarser than the 1e-4 allowed here, so a distance
// worked out from a far end thousands of units away would fail. The high box in the corner makes
// the world's bounds large in height too.
TEST_F(PhysicsWorldTest, UnlimitedRayKeepsItsPrecisionInALargeWorld) {
    world.add_collider(box({4000, 1, 4000}), false, 0, at({0, -0.5f, 0}));
    world.add_collider(box({1, 1, 1}), false, 0, at({1900, 300, 1900}));
    for (float height : {2.39f, 2.4f, 150.0f}) {
        std::optional<RayHit> hit = world.raycast({-1500, height, 1700}, {0, -1, 0});
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, height, 1e-4f);
    }
}

TEST_F(PhysicsWorldTest, HeightfieldStartsAtItsFirstSample) {
    auto field = std::make_shared<HeightfieldData>();
    field->columns = 3;
    field->rows = 2;
    field->cell_size = 10;
    field->heights = {0, 5, 0, 0, 5, 4};  // row 1 (z = 10): 0, 5, 4
    ShapeSpec shape{.kind = ShapeKind::heightfield, .heightfield = field, .scale = {1, 2, 1}};
    PhysicsId terrain = world.add_collider(shape, false, 0, at({100, 0, 0}));
    // Heights are doubled by the scale, so the sample 5 at x = 110 is hit at 10. The last two rows
    // pin down how a cell is split: its diagonal joins the 5 at (110, 10) to the 0 at (120, 0).
    // The midpoint (115, 5) is therefore 2.5 * 2 = 5, where the other diagonal would give 4.5 * 2
    // = 9.
    struct Case {
        float x, z, y;
    } cases[] = {{100, 0, 0}, {110, 0, 10}, {110, 9.5f, 10}, {119.9f, 9.9f, 7.94f}, {115, 5, 5}};
    for (const Case& c : cases) {
        std::optional<RayHit> hit = world.raycast({c.x, 50, c.z}, {0, -1, 0});
        ASSERT_TRUE(hit) << c.x << ", " << c.z;
        EXPECT_EQ(hit->collider, terrain);
        EXPECT_NEAR(hit->point.y, c.y, 1e-3f) << c.x << ", " << c.z;
    }
    // A field centred on its position would span x = 90 to 110 and be hit here.
    EXPECT_FALSE(world.raycast({99, 50, 0}, {0, -1, 0}));
}

TEST_F(PhysicsWorldTest, MeshIsHitFromItsFrontOnlyAndCarriesBodies) {
    auto quad = std::make_shared<MeshData>();
    quad->positions = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    quad->indices = {0, 1, 2, 0, 2, 3};  // clockwise seen from above
    // The scale stretches the quad from 5 to 10 either side of the centre, so the rays at x = 8
    // reach it only if the scale is applied.
    PhysicsId floor = world.add_collider({.kind = ShapeKind::mesh, .mesh = quad, .scale = {2, 1, 2}}, false,
                                         0, at({0, 0, 0}));
    std::optional<RayHit> from_above = world.raycast({8, 3, 0}, {0, -1, 0});
    ASSERT_TRUE(from_above);
    EXPECT_EQ(from_above->collider, floor);
    EXPECT_NEAR(from_above->distance, 3, 1e-3f);
    EXPECT_FALSE(world.raycast({8, -3, 0}, {0, 1, 0}));

    PhysicsId body = world.add_body({}, at({0, 2, 0}));
    world.add_collider(sphere(0.5f), false, body, at({0, 2, 0}));
    for (int i = 0; i < 150; ++i) world.step();
    EXPECT_NEAR(world.body_pose(body).position.y, 0.5f, 0.06f);
}

// The mesh's origin lies in its base, so a body resting on that base has its pose at y = 0 and not
// half a height above it.
TEST_F(PhysicsWorldTest, MeshOnABodyCollidesAsItsHull) {
    auto tetra = std::make_shared<MeshData>();
    tetra->positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    tetra->indices = {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2};
    world.add_collider(box({20, 1, 20}), false, 0, at({0, -0.5f, 0}));
    PhysicsId body = world.add_body({}, at({0, 3, 0}));
    world.add_collider({.kind = ShapeKind::mesh, .mesh = tetra}, false, body, at({0, 3, 0}));
    for (int i = 0; i < 200; ++i) world.step();
    // It rests on its flat base (hull margins lift it a little).
    EXPECT_NEAR(world.body_pose(body).position.y, 0, 0.1f);
}

// The height of 4 includes the caps, whose centres lie 1.5 from the middle. At x = 1.9 the ray is
// 0.4 past one, where the surface is at sqrt(0.25 - 0.16) = 0.3; without the caps in the height it
// would be 0.5. Along axis 1 or 2 the capsule reaches only x = 0.5.
TEST_F(PhysicsWorldTest, CapsuleLiesAlongItsDirection) {
    struct Case {
        int axis;
        bool hit;
        float y;
    } cases[] = {{0, true, 0.3f}, {1, false, 0}, {2, false, 0}};
    for (const Case& c : cases) {
        PhysicsWorld w;
        w.add_collider({.kind = ShapeKind::capsule, .radius = 0.5f, .height = 4, .axis = c.axis}, false, 0,
                       at({0, 0, 0}));
        std::optional<RayHit> hit = w.raycast({1.9f, 10, 0}, {0, -1, 0});
        ASSERT_EQ(hit.has_value(), c.hit) << "axis " << c.axis;
        if (hit) {
            EXPECT_NEAR(hit->point.y, c.y, 1e-3f);
        }
    }
}

TEST_F(PhysicsWorldTest, CompoundChildrenAreToldApart) {
    PhysicsId body = world.add_body({.kinematic = true}, at({0, 0, 0}));
    PhysicsId left = world.add_collider(box({1, 1, 1}), false, body, at({-3, 0, 0}));
    PhysicsId right = world.add_collider(sphere(0.5f), false, body, at({3, 0, 0}));
    PhysicsId wall = world.add_collider(box({1, 4, 4}), false, 0, at({3.9f, 0, 0}));
    std::optional<RayHit> hit = world.raycast({3, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, right);
    hit = world.raycast({-3, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, left);
    const StepEvents& e = world.step();
    ASSERT_EQ(e.contact_begin.size(), 1u);
    EXPECT_EQ(e.contact_begin[0].a, std::min(right, wall));
    EXPECT_EQ(e.contact_begin[0].b, std::max(right, wall));
    // Moving the body moves its children; the pair then ends and can begin again.
    world.set_body_pose(body, at({-10, 0, 0}));
    // This step lets the world see the pair end. Without it the sphere would be back before the
    // next step, and no new contact would begin.
    world.step();
    world.set_collider_pose(right, at({3, 0, 0}));  // back beside the wall, relative to the moved body
    EXPECT_EQ(world.step().contact_begin.size(), 1u);
}

TEST_F(PhysicsWorldTest, TriggerOnABodyFollowsIt) {
    PhysicsId wall = world.add_collider(box({1, 4, 4}), false, 0, at({5, 0, 0}));
    PhysicsId body = world.add_body({.use_gravity = false}, at({0, 0, 0}));
    // The sensor is created without a body and attached afterwards. With the body at 4 it reaches
    // x = 5, past the wall's face at 4.5.
    PhysicsId sensor = world.add_collider(sphere(1), true, 0, at({0, 0, 0}));
    world.set_collider_body(sensor, body);
    EXPECT_EQ(world.collider_body(sensor), body);
    world.step();
    world.set_body_pose(body, at({4, 0, 0}));
    const StepEvents& e = world.step();
    EXPECT_TRUE(has_pair(e.trigger_begin, wall, sensor));
    EXPECT_TRUE(e.contact_begin.empty());
    EXPECT_NEAR(world.body_pose(body).position.x, 4, 1e-5f);  // a trigger does not push
}

// The ball keeps its id and place. The pair must start afresh as trigger_begin, since until now it
// was a contact and not a trigger pair.
TEST_F(PhysicsWorldTest, ChangingShapeToTriggerTurnsContactsIntoTriggerPairs) {
    PhysicsId wall = world.add_collider(box({1, 4, 4}), false, 0, at({0, 0, 0}));
    PhysicsId ball = 0;
    probe({0.8f, 0, 0}, &ball);
    EXPECT_EQ(world.step().contact_begin.size(), 1u);
    world.set_collider_shape(ball, sphere(0.5f), true);
    EXPECT_TRUE(has_pair(world.step().trigger_begin, wall, ball));
}

TEST_F(PhysicsWorldTest, BadShapesAreRejectedWithTheField) {
    auto empty_mesh = std::make_shared<MeshData>();
    auto broken_mesh = std::make_shared<MeshData>();
    broken_mesh->positions = {{0, 0, 0}, {1, 0, 0}};
    broken_mesh->indices = {0, 1, 2};
    auto short_field = std::make_shared<HeightfieldData>();
    short_field->columns = 2;
    short_field->rows = 2;
    short_field->heights = {0, 0, 0};
    struct Case {
        ShapeSpec shape;
        const char* message;
    } cases[] = {
        {box({1, -1, 1}), "box collider: size (1, -1, 1)"},
        {{.kind = ShapeKind::sphere, .radius = -1}, "radius -1"},
        {{.kind = ShapeKind::capsule, .axis = 3}, "direction 3"},
        {{.kind = ShapeKind::mesh}, "no mesh"},
        {{.kind = ShapeKind::mesh, .mesh = empty_mesh}, "index count 0"},
        {{.kind = ShapeKind::mesh, .mesh = broken_mesh}, "index 2 is out of range (2 positions)"},
        {{.kind = ShapeKind::heightfield, .heightfield = short_field}, "3 heights for a 2 x 2 grid"},
    };
    // Each text is searched for as a fragment, so the wording around it may change as long as the
    // offending value stays in the message.
    for (const Case& c : cases) {
        Result<void> valid = PhysicsWorld::check_shape(c.shape);
        ASSERT_FALSE(valid) << "accepted: " << c.message;
        EXPECT_NE(valid.error().message.find(c.message), std::string::npos) << valid.error().message;
    }
}

}  // namespace
}  // namespace rf
