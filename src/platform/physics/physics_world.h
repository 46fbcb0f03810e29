// Rigid-body world on Bullet: bodies, colliders, trigger volumes, per-step trigger and contact
// events, ray casts. Internal to the platform; the scene components in physics.h drive it.
#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/result.h"
#include "platform/scene/asset_data.h"

namespace rf {

// Handle of a body or collider; 0 is none. Ids are never reused, so a stale id simply finds nothing.
using PhysicsId = uint32_t;

struct Pose {
    Vec3 position{0, 0, 0};
    Quat rotation{glm::identity<Quat>()};
};

enum class ShapeKind { box, sphere, capsule, mesh, heightfield };

// Sizes are in world units (the caller applies object scale), except meshes and heightfields,
// which take it in `scale`.
struct ShapeSpec {
    ShapeKind kind = ShapeKind::box;
    Vec3 size{1, 1, 1};   // box: full extents
    float radius = 0.5f;  // sphere, capsule
    float height = 2;     // capsule: end to end, caps included
    int axis = 1;         // capsule: 0 x, 1 y, 2 z
    std::shared_ptr<const MeshData> mesh;
    std::shared_ptr<const HeightfieldData> heightfield;
    Vec3 scale{1, 1, 1};
};

struct BodySpec {
    float mass = 1;
    bool kinematic = false;
    bool use_gravity = true;
    bool freeze_all = false;
    bool operator==(const BodySpec&) const = default;
};

struct RayHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    PhysicsId collider = 0;
};

// a < b.
struct TriggerPair {
    PhysicsId a = 0, b = 0;
    bool operator==(const TriggerPair&) const = default;
};

// A solid pair that touched in this step and not in the one before. a < b; the normal points from b
// towards a; velocities are the bodies' linear velocities before the step (zero for static colliders).
struct ContactEvent {
    PhysicsId a = 0, b = 0;
    Vec3 point{0};
    Vec3 normal{0};
    Vec3 velocity_a{0}, velocity_b{0};
};

// Trigger pairs begin in the first step they touch, stay in each later one, end in the first apart.
struct StepEvents {
    std::vector<TriggerPair> trigger_begin, trigger_stay, trigger_end;
    std::vector<ContactEvent> contact_begin;
};

// Solid colliders of a body form one compound shape; trigger colliders of a body follow it as separate
// volumes. A body at rest falls asleep; moving it, setting its velocity, pushing it, changing its
// spec or its colliders, or a static collider appearing, moving or going around it wakes it (and
// bodies touching a woken one wake with it). Pairs need a body on at least one side, and a body never pairs
// with its own colliders. Mesh colliders on a body collide as their convex hull; heightfields are always
// static.
class PhysicsWorld {
  public:
    static constexpr float k_fixed_step = 0.02f;
    static constexpr float k_unlimited = std::numeric_limits<float>::infinity();

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    PhysicsId add_body(const BodySpec& spec, const Pose& pose);
    // Its colliders stay where they are, as static ones. Returns their trigger pairs that end with
    // it, those with static colliders (they are not reported again by step()).
    std::vector<TriggerPair> remove_body(PhysicsId body);
    void set_body_spec(PhysicsId body, const BodySpec& spec);
    // Teleports the body; velocities are kept.
    void set_body_pose(PhysicsId body, const Pose& pose);
    Pose body_pose(PhysicsId body) const;
    Vec3 velocity(PhysicsId body) const;
    void set_velocity(PhysicsId body, Vec3 v);
    // Degrees per second about the world axes.
    Vec3 angular_velocity(PhysicsId body) const;
    void set_angular_velocity(PhysicsId body, Vec3 degrees_per_second);
    // World force at a world point, acting during the next step only.
    void add_force_at_position(PhysicsId body, Vec3 force, Vec3 point);

    // Whether a shape can be built: bad data names the collider kind and the bad value. Shapes from
    // components or files are checked first; adding or setting a shape that fails it is a failed check.
    static Result<void> check_shape(const ShapeSpec& shape);
    PhysicsId add_collider(const ShapeSpec& shape, bool is_trigger, PhysicsId body, const Pose& world_pose);
    // Returns the trigger pairs that end with it (they are not reported again by step()).
    std::vector<TriggerPair> remove_collider(PhysicsId collider);
    void set_collider_shape(PhysicsId collider, const ShapeSpec& shape, bool is_trigger);
    void set_collider_pose(PhysicsId collider, const Pose& world_pose);
    // Moves the collider to another body (0: static), keeping its world pose.
    void set_collider_body(PhysicsId collider, PhysicsId body);
    PhysicsId collider_body(PhysicsId collider) const;
    bool has_collider(PhysicsId collider) const;
    bool has_body(PhysicsId body) const;

    // One step; the events stay valid until the next call.
    const StepEvents& step(float dt = k_fixed_step);
    // Closest solid surface the ray enters; trigger volumes and surfaces the ray starts inside or leaves
    // are not hits. Direction need not be normalized.
    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float max_distance = k_unlimited) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rf
