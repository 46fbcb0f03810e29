// Colliders, rigid bodies and the Physics service on a headless engine stepped at 60 frames a second.
#include <gtest/gtest.h>

#include "platform/physics/physics.h"
#include "support/spy.h"

namespace rf {
namespace {

using test::frames;

// Writes every physics hook it receives as "hook other-name".
class Recorder : public Component {
  public:
    // Kept in the order the hooks arrive, so tests can check the first and last entry as well as
    // the counts.
    std::vector<std::string> lines;
    // Only the latest contact is kept. Its other pointer still refers to the live collider, so
    // read it before that collider is destroyed.
    Contact last_contact;
    // Counts physics steps, which do not match frames: a step is 0.02 seconds, so a frame at 60 a
    // second may hold none.
    int fixed_steps = 0;

    void on_fixed_step() override { ++fixed_steps; }
    void on_trigger_begin(Collider& c) override { lines.push_back("begin " + c.object().name()); }
    void on_trigger_stay(Collider& c) override { lines.push_back("stay " + c.object().name()); }
    void on_trigger_end(Collider& c) override { lines.push_back("end " + c.object().name()); }
    void on_contact_begin(Contact& c) override {
        lines.push_back("contact " + c.other->object().name());
        last_contact = c;
    }
    // Compares whole lines, so "begin ring" does not count "begin ring2" or "stay ring".
    int count(const std::string& line) const { return int(std::count(lines.begin(), lines.end(), line)); }
};

// Takes the body and box collider off whatever enters its trigger, as the landing ending does.
class BodyRemover : public Component {
  public:
    void on_trigger_begin(Collider& c) override {
        // A child collider leads through its body to the object that carries both components.
        // Without a body, the collider's own object is used.
        SceneObject& root = c.attached_rigid_body() ? c.attached_rigid_body()->object() : c.object();
        engine().destroy(root.get_component<RigidBody>());
        engine().destroy(root.get_component<BoxCollider>());
    }
};

struct PhysicsScene : ::testing::Test {
    Engine engine;
    // Members are initialised in the order they are declared, so this must stay below engine,
    // which it is taken from.
    Physics& physics = engine.service<Physics>();

    SceneObject* object(const std::string& name, Vec3 position, SceneObject* parent = nullptr) {
        // The engine owns the object; the returned pointer is only good until the object is
        // destroyed.
        SceneObject* o = engine.create_object(name, parent);
        o->transform().set_position(position);
        return o;
    }
    BoxCollider* box(SceneObject* o, Vec3 size, bool trigger = false) {
        auto* b = o->add_component<BoxCollider>();
        b->size = size;
        b->is_trigger = trigger;
        return b;
    }
    SphereCollider* ball(SceneObject* o, float radius, bool trigger = false) {
        auto* s = o->add_component<SphereCollider>();
        s->radius = radius;
        s->is_trigger = trigger;
        return s;
    }
    // The mass keeps its default of 1, which the force tests rely on when they turn a force into a
    // speed.
    RigidBody* body(SceneObject* o, bool gravity, bool kinematic = false) {
        auto* b = o->add_component<RigidBody>();
        b->use_gravity = gravity;
        b->is_kinematic = kinematic;
        return b;
    }
};

TEST_F(PhysicsScene, TriggerBeginsThenStaysEveryStepThenEnds) {
    SceneObject* gate = object("gate", {0, 0, 0});
    box(gate, {2, 2, 2}, true);
    auto* gate_log = gate->add_component<Recorder>();
    SceneObject* probe = object("probe", {-5, 0, 0});
    body(probe, false, true);
    ball(probe, 0.5f);
    auto* probe_log = probe->add_component<Recorder>();
    // Lets the colliders join the world while they are still apart, so the begin comes from the
    // move below.
    frames(engine, 3);

    int before = probe_log->fixed_steps;
    probe->transform().set_position({0, 0, 0});
    frames(engine, 30);
    // Thirty frames last half a second, about 25 steps of 0.02 seconds. The step that reports the
    // begin sends no stay, so 25 steps give 24 stays.
    int steps = probe_log->fixed_steps - before;
    probe->transform().set_position({5, 0, 0});
    frames(engine, 3);

    // Both sides of the pair must get the same hooks, each naming the other object.
    for (auto [log, other] : {std::pair{gate_log, "probe"}, std::pair{probe_log, "gate"}}) {
        EXPECT_EQ(log->count(std::string("begin ") + other), 1);
        EXPECT_GE(steps, 20);
        EXPECT_EQ(log->count(std::string("stay ") + other), steps - 1) << "one stay per step after the begin";
        EXPECT_EQ(log->count(std::string("end ") + other), 1);
        EXPECT_EQ(log->lines.front(), std::string("begin ") + other);
        EXPECT_EQ(log->lines.back(), std::string("end ") + other);
    }
}

TEST_F(PhysicsScene, TriggerEndsWhenTheOtherColliderGoes) {
    enum class How { destroy_component, destroy_object, disable_collider, deactivate_object };
    for (How how :
         {How::destroy_component, How::destroy_object, How::disable_collider, How::deactivate_object}) {
        // Each case changes or destroys the ring, so it gets an engine of its own in place of the
        // fixture's.
        Engine fresh;
        auto* ring = fresh.create_object("ring");
        auto* ring_box = ring->add_component<BoxCollider>();
        ring_box->is_trigger = true;
        auto* plane = fresh.create_object("plane");
        // Without gravity the body stays at the origin inside the ring, so only the change made
        // below can end the overlap.
        plane->add_component<RigidBody>()->use_gravity = false;
        plane->add_component<SphereCollider>();
        auto* log = plane->add_component<Recorder>();
        frames(fresh, 3);
        ASSERT_EQ(log->count("begin ring"), 1);
        switch (how) {
            case How::destroy_component:
                fresh.destroy(ring_box);
                break;
            case How::destroy_object:
                fresh.destroy(ring);
                break;
            case How::disable_collider:
                ring_box->set_enabled(false);
                break;
            case How::deactivate_object:
                ring->set_active(false);
                break;
        }
        // The end must arrive within a single frame of the change.
        frames(fresh, 1);
        EXPECT_EQ(log->count("end ring"), 1) << int(how);
        // With the log emptied, a second end, a late stay or a new begin would show up here.
        log->lines.clear();
        frames(fresh, 3);
        EXPECT_TRUE(log->lines.empty()) << int(how);
    }
}

TEST_F(PhysicsScene, CodeMovedBodyTouchingAStaticBoxBeginsOneContact) {
    SceneObject* wall = object("wall", {10, 0, 0});
    wall->set_tag("Coll");
    box(wall, {1, 10, 10});
    auto* wall_log = wall->add_component<Recorder>();
    SceneObject* plane = object("plane", {0, 0, 0});
    body(plane, false);
    box(plane, {1, 1, 1});
    auto* plane_log = plane->add_component<Recorder>();
    // The plane moves 0.1 a frame, 12 units in all. Its front face is half a unit ahead of its
    // centre and meets the wall face at 9.5 after about 90 frames, so the remaining moves keep
    // pressing on the wall without a second begin.
    for (int i = 0; i < 120; ++i) {
        plane->transform().translate({0.1f, 0, 0}, Space::world);
        frames(engine, 1);
    }
    ASSERT_EQ(plane_log->count("contact wall"), 1);
    EXPECT_EQ(plane_log->last_contact.other->tag(), "Coll");
    EXPECT_NEAR(plane_log->last_contact.normal.x, -1, 1e-3f);  // away from the wall, towards the plane
    // The wall is centred at 10 and is 1 thick, so its near face is at 9.5.
    EXPECT_NEAR(plane_log->last_contact.point.x, 9.5f, 0.2f);
    ASSERT_EQ(wall_log->count("contact plane"), 1);
    // The wall sees the same contact with the normal turned round.
    EXPECT_NEAR(wall_log->last_contact.normal.x, 1, 1e-3f);
}

TEST_F(PhysicsScene, RaycastReportsTheSurfaceAndSkipsTriggers) {
    SceneObject* ground = object("ground", {0, -1, 0});
    ground->set_tag("Coll");
    box(ground, {50, 2, 50});
    SceneObject* cloud = object("cloud", {0, 5, 0});
    // This trigger spans y 4 to 6, right in the path of the first ray, and must not stop it.
    box(cloud, {10, 2, 10}, true);
    SceneObject* crate = object("crate", {20, 0, 0});
    crate->set_tag("crate");
    crate->transform().set_local_scale({2, 2, 2});
    box(crate, {1, 1, 1})->center = {0, 1, 0};  // spans y 1 to 3 once scaled
    frames(engine, 1);

    std::optional<RaycastHit> hit = physics.raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->tag(), "Coll");
    // The ground is 2 high around y -1, so its top is at 0, 10 units below the start of the ray.
    EXPECT_NEAR(hit->distance, 10, 1e-4f);
    EXPECT_NEAR(glm::length(hit->point - Vec3(0, 0, 0)), 0, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1, 1e-4f);

    // The ground reaches out to x 25, so it lies under the crate here and the nearer of the two
    // surfaces must win.
    hit = physics.raycast({20, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->tag(), "crate");
    EXPECT_NEAR(hit->point.y, 3, 1e-4f);

    EXPECT_FALSE(physics.raycast({0, 10, 0}, {0, 1, 0}));
    // The surface is 10 units away, just beyond the limit of 9.9.
    EXPECT_FALSE(physics.raycast({0, 10, 0}, {0, -1, 0}, 9.9f));
}

TEST_F(PhysicsScene, RaycastSeesCodeMovesAtOnce) {
    SceneObject* pad = object("pad", {0, 0, 0});
    box(pad, {2, 2, 2});
    frames(engine, 1);
    // No frame runs between the move and the ray, so the query itself has to pick up the new
    // position. The top is now at 3 + 1 = 4; a stale collider would give 1.
    pad->transform().set_position({0, 3, 0});
    std::optional<RaycastHit> hit = physics.raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 4, 1e-4f);
}

TEST_F(PhysicsScene, GravityMakesABodyFallAndFreezeHoldsIt) {
    SceneObject* rock = object("rock", {0, 50, 0});
    RigidBody* rb = body(rock, true);
    ball(rock, 0.5f);
    SceneObject* balloon = object("balloon", {5, 50, 0});
    body(balloon, false);
    ball(balloon, 0.5f);
    frames(engine, 60);
    // One second of free fall from 50 covers about 4.9 units and reaches about 9.8 a second, so
    // both bounds leave a little room.
    EXPECT_LT(rock->transform().position().y, 46);
    EXPECT_LT(rb->velocity().y, -9);
    EXPECT_EQ(balloon->transform().position().y, 50);

    rb->freeze_all = true;
    // The freeze gets two frames to take hold before the height is noted. From then on the height
    // must match exactly.
    frames(engine, 2);
    float held = rock->transform().position().y;
    frames(engine, 30);
    EXPECT_EQ(rock->transform().position().y, held);
    EXPECT_EQ(rb->velocity(), Vec3(0));
}

// A component that moves its object by code every frame, as the flight controller does.
class Mover : public Component {
  public:
    // Speed in units a second. Scaling it by the frame time keeps the real speed the same at every
    // frame rate the tests use.
    Vec3 per_second{0};
    void on_frame() override {
        transform().set_position(transform().position() + per_second * float(engine().clock().delta_time()));
    }
};

TEST_F(PhysicsScene, ABodyMovedByCodeReportsTheVelocityOfThatMove) {
    // The frame rates do not divide evenly into steps of 0.02 seconds. At 60 frames a second the
    // plane moves 0.5 a frame, and dividing that by one step would give 25; at 30 it moves 1,
    // which would give 50. The reported velocity must be 30 in both.
    struct Case {
        const char* what;
        bool gravity;
        double frame;
    } cases[] = {{"60 frames a second, one step or none a frame", false, 1.0 / 60},
                 {"30 frames a second, two steps in some frames", false, 1.0 / 30},
                 {"falling while moved: both add up", true, 1.0 / 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* plane = object("plane", {0, 100, 0});
        RigidBody* rb = body(plane, c.gravity);
        box(plane, {1, 1, 1});
        plane->add_component<Mover>()->per_second = {0, 0, 30};
        // Gives the body a few frames to join and the velocity to settle before every single frame
        // is checked.
        frames(engine, 3, c.frame);
        for (int i = 0; i < 20; ++i) {
            frames(engine, 1, c.frame);
            EXPECT_NEAR(rb->velocity().z, 30, 1e-2f) << "frame " << i;
            // The fall must show in y beside the coded move in z, and neither may replace the
            // other.
            if (c.gravity)
                EXPECT_LT(rb->velocity().y, -0.1f);
            else
                EXPECT_EQ(rb->velocity().y, 0);
        }
        plane->get_component<Mover>()->per_second = Vec3(0);
        frames(engine, 3, c.frame);
        // The velocity of the last move must not linger once the code stops moving the object.
        EXPECT_NEAR(rb->velocity().z, 0, 1e-4f) << "stopped";
        // The cases share one engine, so this plane has to be gone before the next one is created
        // at the same point.
        engine.destroy_immediate(plane);
    }
}

TEST_F(PhysicsScene, AKinematicBodyMovedByCodeIsNotCountedTwice) {
    SceneObject* lift = object("lift", {0, 0, 0});
    RigidBody* rb = body(lift, false, true);
    box(lift, {1, 1, 1});
    lift->add_component<Mover>()->per_second = {0, 5, 0};
    // Here each frame is exactly one step long: 0.1 units in 0.02 seconds is 5 a second. Counting
    // the move twice would give 10.
    frames(engine, 30, 1.0 / 50);
    EXPECT_NEAR(rb->velocity().y, 5, 0.05f);
}

TEST_F(PhysicsScene, ForceAtAPositionPushesAndSpins) {
    SceneObject* part = object("part", {0, 10, 0});
    RigidBody* rb = body(part, false);
    box(part, {1, 1, 1});
    frames(engine, 2);
    // The push is along z but one unit to the side in x, so it both moves the body and turns it.
    rb->add_force_at_position({0, 0, 100}, part->transform().position() + Vec3(1, 0, 0));
    // A frame may pass without a step, so the loop below runs frames until the count changes,
    // which is the step that applies the force.
    int steps = part->add_component<Recorder>()->fixed_steps;
    while (part->get_component<Recorder>()->fixed_steps == steps) frames(engine, 1);
    // With mass 1, a force of 100 over one step of 0.02 seconds gives a speed of 2.
    EXPECT_NEAR(rb->velocity().z, 100 * 0.02f, 1e-3f);
    EXPECT_LT(rb->angular_velocity().y, -1);  // (1, 0, 0) x (0, 0, 100) points down y
    Vec3 after_push = rb->velocity();
    frames(engine, 10);
    EXPECT_NEAR(rb->velocity().z, after_push.z, 1e-4f);  // acted for one step only
    // Ten frames at 2 units a second cover about 0.33 units.
    EXPECT_GT(part->transform().position().z, 0.3f);
    EXPECT_NE(part->transform().rotation(), Quat(1, 0, 0, 0));
}

TEST_F(PhysicsScene, HooksOfAChildColliderReachTheBodysObject) {
    SceneObject* ring = object("ring", {0, 0, 10});
    ring->set_tag("coin");
    box(ring, {4, 4, 1}, true);
    auto* ring_log = ring->add_component<Recorder>();
    SceneObject* aircraft = object("aircraft", {0, 0, 0});
    // The body's object has no collider of its own; its only shape is the one on the child sensor
    // below.
    body(aircraft, false);
    auto* aircraft_log = aircraft->add_component<Recorder>();
    SceneObject* sensor = object("sensor", {0, 0, 0}, aircraft);
    ball(sensor, 1, true);
    auto* sensor_log = sensor->add_component<Recorder>();
    frames(engine, 2);
    EXPECT_EQ(sensor->get_component<Collider>()->attached_rigid_body(), aircraft->get_component<RigidBody>());

    aircraft->transform().set_position({0, 0, 10});
    frames(engine, 3);
    // Both the object with the body and the child with the collider hear of the ring, each once.
    EXPECT_EQ(aircraft_log->count("begin ring"), 1);
    EXPECT_EQ(sensor_log->count("begin ring"), 1);
    // The ring is told of the collider that entered, not of the object that carries its body.
    EXPECT_EQ(ring_log->count("begin sensor"), 1);
    EXPECT_EQ(ring_log->count("begin aircraft"), 0);
}

TEST_F(PhysicsScene, DestroyingABodyMidRunIsSafe) {
    SceneObject* finish = object("finish", {0, 0, 0});
    box(finish, {4, 4, 4}, true);
    finish->add_component<BodyRemover>();
    SceneObject* plane = object("plane", {0, 20, 0});
    body(plane, true);
    box(plane, {1, 1, 1});
    auto* log = plane->add_component<Recorder>();
    SceneObject* sensor = object("sensor", {0, 0, 0}, plane);
    ball(sensor, 1, true);
    frames(engine, 180);  // falls into the finish volume, loses its body there and stops

    EXPECT_EQ(plane->get_component<RigidBody>(), nullptr);
    EXPECT_EQ(plane->get_component<BoxCollider>(), nullptr);
    // The child collider looked to the plane's body, so it must report none once that body is
    // removed.
    EXPECT_EQ(sensor->get_component<Collider>()->attached_rigid_body(), nullptr);
    float y = plane->transform().position().y;
    EXPECT_GT(y, -3);
    EXPECT_EQ(log->count("begin finish"), 1);
    EXPECT_EQ(log->count("end finish"), 1);  // two static colliders make no pair
    frames(engine, 30);
    EXPECT_EQ(plane->transform().position().y, y);
    // Destroys the object after its body has already gone, then keeps stepping so that anything
    // left behind in the physics world would be met.
    engine.destroy(plane);
    frames(engine, 5);
}

TEST_F(PhysicsScene, ARestingBodyStillMeetsAMovingTrigger) {
    SceneObject* ground = object("ground", {0, -1, 0});
    box(ground, {20, 2, 20});
    // The crate is 1 high, so its bottom starts 0.1 above the ground and it soon settles with its
    // centre near 0.5.
    SceneObject* crate = object("crate", {0, 0.6f, 0});
    body(crate, true);
    box(crate, {1, 1, 1});
    auto* log = crate->add_component<Recorder>();
    // Five seconds is long enough for the crate to come to rest and sleep. The contact with the
    // ground must still have been reported just once.
    frames(engine, 300);
    EXPECT_EQ(log->count("contact ground"), 1);
    SceneObject* zone = object("zone", {10, 0, 0});
    box(zone, {2, 2, 2}, true);
    frames(engine, 5);
    // The trigger has no body and the crate is asleep, so neither is moving under physics when
    // they come to overlap. The begin must be reported all the same.
    zone->transform().set_position({0, 0.5f, 0});
    frames(engine, 3);
    EXPECT_EQ(log->count("begin zone"), 1);
}

// A body at rest sleeps (Bullet zeroes its velocity), and each way code can disturb it wakes it.
TEST(PhysicsSleep, ARestingBodySleepsAndWakesWhenDisturbed) {
    enum class How { moved, velocity_set, pushed, ground_removed, ground_moved, kinematic_shove };
    for (How how : {How::moved, How::velocity_set, How::pushed, How::ground_removed, How::ground_moved,
                    How::kinematic_shove}) {
        // Each case disturbs the scene in its own way, so each starts from a new engine.
        Engine engine;
        SceneObject* ground = engine.create_object("ground");
        ground->transform().set_position({0, -1, 0});
        auto* ground_box = ground->add_component<BoxCollider>();
        ground_box->size = {20, 2, 20};
        SceneObject* crate = engine.create_object("crate");
        crate->transform().set_position({0, 0.6f, 0});
        auto* crate_body = crate->add_component<RigidBody>();
        crate->add_component<BoxCollider>();
        SceneObject* pusher = engine.create_object("pusher");
        // Starts clear of the crate and stays put except in the shove case, where the loop below
        // moves it.
        pusher->transform().set_position({-5, 0.5f, 0});
        pusher->add_component<RigidBody>()->is_kinematic = true;
        pusher->add_component<BoxCollider>();
        frames(engine, 300);
        const Vec3 rest = crate->transform().position();
        ASSERT_EQ(crate_body->velocity(), Vec3(0)) << "asleep after 5 s at rest, case " << int(how);
        frames(engine, 30);
        // Half a second later the position must be exactly the same, so each later change is due
        // to the disturbance alone.
        ASSERT_EQ(crate->transform().position(), rest) << int(how);

        switch (how) {
            case How::moved:
                crate->transform().set_position(rest + Vec3(0, 2, 0));
                break;
            case How::velocity_set:
                crate_body->set_velocity({3, 0, 0});
                break;
            case How::pushed:
                // Applied at the crate's own position, so it pushes without turning. At mass 1 one
                // step adds 400 * 0.02 = 8 units a second.
                crate_body->add_force_at_position({400, 0, 0}, crate->transform().position());
                break;
            case How::ground_removed:
                engine.destroy(ground_box);
                break;
            case How::ground_moved:
                ground->transform().set_position({0, -3, 0});
                // The top of the ground drops from 0 to -2, which leaves the sleeping crate with
                // nothing under it.
                break;
            case How::kinematic_shove:
                // Nothing is done once here; the pusher has to advance a little each frame in the
                // loop below.
                break;
        }
        for (int i = 0; i < 30; ++i) {
            // The pusher goes 0.2 a frame from x -5 to 1. The boxes meet when its centre reaches
            // -1, after 20 frames, so the last 10 shove the crate.
            if (how == How::kinematic_shove) pusher->transform().translate({0.2f, 0, 0}, Space::world);
            frames(engine, 1);
        }
        const Vec3 now = crate->transform().position();
        if (how == How::moved) {
            // The crate was lifted by 2 and half a second of falling covers about 1.2, so it
            // should be near 0.8 above its resting height. If it had stayed asleep it would still
            // be at 2.
            EXPECT_LT(now.y, rest.y + 1.5f) << "fell back";
        } else if (how == How::ground_removed || how == How::ground_moved) {
            // The same half second of fall is well beyond the 0.5 asked for.
            EXPECT_LT(now.y, rest.y - 0.5f) << int(how);
        } else {
            EXPECT_GT(now.x, rest.x + 0.2f) << int(how);
        }
    }
}

// The shape is worked out from the authored scales, so turning an object (or its parent) never
// rebuilds its collider; a changed size or scale does, once.
TEST_F(PhysicsScene, TurningObjectsRebuildsNoCollider) {
    SceneObject* rig = object("rig", {0, 5, 0});
    // Uneven scales on parent and child are the hard case: once the child turns, a scale measured
    // in world space would change with the angle.
    rig->transform().set_local_scale({2, 0.5f, 3});
    SceneObject* plane = object("plane", {0, 5, 0}, rig);
    plane->transform().set_local_scale({1.3f, 0.7f, 1.1f});
    body(plane, false);
    BoxCollider* hull = box(plane, {1, 1, 1});
    SceneObject* pickup = object("pickup", {8, 5, 0});
    pickup->transform().set_local_scale({0.9f, 1.7f, 0.4f});
    box(pickup, {2, 2, 2}, true);
    frames(engine, 3);
    // Taken after three frames, so the first build of each collider is already counted.
    const uint64_t before = physics.collider_rebuilds();
    for (int i = 0; i < 200; ++i) {
        // The rig has no collider, but turning it carries the plane along, so the hull is turned
        // by both its parent and its own object.
        rig->transform().rotate({3, 7, 11});
        plane->transform().rotate({1, -2, 5});
        pickup->transform().rotate({0, 4, 0});
        frames(engine, 1);
    }
    EXPECT_EQ(physics.collider_rebuilds(), before);
    hull->size = {2, 1, 1};
    frames(engine, 2);
    // The changed size costs one rebuild, although two frames have passed since.
    EXPECT_EQ(physics.collider_rebuilds(), before + 1);
    pickup->transform().set_local_scale({1, 1, 1});
    frames(engine, 2);
    // The changed scale of the pickup adds one more rebuild, and the hull adds none.
    EXPECT_EQ(physics.collider_rebuilds(), before + 2);
}

TEST_F(PhysicsScene, SolidColliderTurnedIntoATriggerStartsTriggerHooks) {
    SceneObject* water = object("water", {0, -1, 0});
    water->set_tag("Environment");
    box(water, {20, 2, 20});
    SceneObject* plane = object("plane", {0, 1, 0});
    body(plane, true);
    BoxCollider* hull = box(plane, {1, 1, 1});
    auto* log = plane->add_component<Recorder>();
    frames(engine, 60);
    ASSERT_EQ(log->count("contact water"), 1);
    // Half a unit of fall gives about 3 units a second. The value is positive because it is the
    // velocity of the other side minus the plane's own.
    EXPECT_GT(log->last_contact.relative_velocity.y, 2);  // the water, seen from the falling plane
    // Changed on a collider that is already touching the water, so the solid contact has to turn
    // into a trigger pair.
    hull->is_trigger = true;
    frames(engine, 5);
    EXPECT_EQ(log->count("begin water"), 1);
    frames(engine, 60);
    EXPECT_LT(plane->transform().position().y, -1);  // falls through now
}

TEST_F(PhysicsScene, ColliderWithoutItsShapeIsReportedOnceAndJoinsWhenItHasOne) {
    // Has to exist before the frames below run, or the message would be logged without being
    // captured.
    LogCapture capture;
    SceneObject* cliff = object("cliff", {0, 0, 0});
    auto* mesh = cliff->add_component<MeshCollider>();
    mesh->mesh = "mesh:cliff";
    frames(engine, 10);
    EXPECT_EQ(capture.count("physics: cliff (MeshCollider): mesh collider: assets: there is no mesh named"),
              1u);
    // Ten frames ran with the shape missing, and the log holds this one line and nothing else.
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_FALSE(physics.raycast({-4, 5, 0}, {0, -1, 0}));

    auto data = std::make_shared<MeshData>();
    // The corners are ordered so that the face points up, towards the ray. The ray at x -4, z 0
    // falls inside the triangle, which covers the half where z is at least x.
    data->positions = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}};
    data->indices = {0, 1, 2};
    // Supplies the triangles directly, so the name that could not be found no longer matters.
    mesh->mesh_data = data;
    frames(engine, 1);
    std::optional<RaycastHit> hit = physics.raycast({-4, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), cliff);

    cliff->get_component<MeshCollider>()->set_enabled(false);
    // Disabling must count for a ray at once, with no frame in between.
    EXPECT_FALSE(physics.raycast({-4, 5, 0}, {0, -1, 0}));
}

TEST_F(PhysicsScene, BadSizeNamesTheObjectAndField) {
    LogCapture capture;
    // The parent is there so that the message has to give the whole path, props/crate, and not
    // just the object's name.
    SceneObject* crate = object("crate", {0, 0, 0}, object("props", {0, 0, 0}));
    // A single negative part is enough to reject the size, and the message repeats the vector as
    // it was given.
    box(crate, {1, -2, 1});
    frames(engine, 2);
    EXPECT_EQ(capture.count(
                  "physics: props/crate (BoxCollider): box collider: size (1, -2, 1) must be finite and not "
                  "negative"),
              1u);
}

TEST(PhysicsTypes, SceneFieldsAreRegistered) {
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    } cases[] = {
        {"BoxCollider", {"is_trigger", "center", "size"}},
        {"SphereCollider", {"is_trigger", "center", "radius"}},
        {"CapsuleCollider", {"is_trigger", "center", "radius", "height", "direction"}},
        {"MeshCollider", {"is_trigger", "center", "mesh"}},
        {"TerrainCollider", {"is_trigger", "center", "terrain"}},
        {"RigidBody", {"mass", "use_gravity", "is_kinematic", "freeze_all"}},
    };
    // Types and fields are looked up by their names as text, so renaming one without its
    // registration fails here and not at compile time.
    for (const Case& c : cases) {
        const TypeInfo* info = TypeRegistry::instance().find(c.type);
        // Must stop the test when the type is missing, since the lines below read through the
        // pointer.
        ASSERT_TRUE(info) << c.type;
        EXPECT_TRUE(info->factory) << c.type;
        for (const char* f : c.fields) EXPECT_TRUE(info->field(f)) << c.type << "." << f;
    }
    // Methods are registered by name too, apart from the fields checked above.
    EXPECT_TRUE(TypeRegistry::instance().find("RigidBody")->method("add_force_at_position"));
}

}  // namespace
}  // namespace rf
