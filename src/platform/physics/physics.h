// Physics for scenes: colliders, trigger volumes and rigid bodies on scene objects, contact data,
// and the Physics service that steps the world (Bullet inside) and delivers trigger and contact hooks.
#pragma once
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/asset_data.h"

namespace rf {

class RigidBody;
class Physics;

// A collision shape on its object, placed at `center` in the object's frame and scaled with it.
// It belongs to the nearest enabled rigid body on its object or a parent; without one it is static.
class Collider : public Component {
  public:
    bool is_trigger = false;
    Vec3 center{0, 0, 0};

    const std::string& tag() const { return object().tag(); }
    // The body it moves with, or nullptr for a static collider.
    RigidBody* attached_rigid_body() const { return body_.get(); }

    void on_enable() override;
    void on_disable() override;
    static void bind(TypeBuilder<Collider>& t);

    // The shape in world units for an object of this lossy scale, or what keeps it from being made.
    virtual Result<ShapeSpec> shape(Vec3 scale) const = 0;

  private:
    friend class Physics;
    Physics* physics_ = nullptr;
    PhysicsId id_ = 0;
    Ref<RigidBody> body_;
    uint64_t seen_version_ = 0;
    Vec3 scale_{1, 1, 1};
    ShapeSpec applied_;
    bool applied_trigger_ = false;
    Vec3 applied_center_{0, 0, 0};
    std::string error_;  // the last shape problem reported
};

class BoxCollider : public Collider {
  public:
    Vec3 size{1, 1, 1};
    Result<ShapeSpec> shape(Vec3 scale) const override;
    static void bind(TypeBuilder<BoxCollider>& t);
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    Result<ShapeSpec> shape(Vec3 scale) const override;
    static void bind(TypeBuilder<SphereCollider>& t);
};

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2;       // end to end, caps included
    int32_t direction = 1;  // axis: 0 x, 1 y, 2 z
    Result<ShapeSpec> shape(Vec3 scale) const override;
    static void bind(TypeBuilder<CapsuleCollider>& t);
};

// A triangle mesh: static, or its convex hull on a rigid body.
class MeshCollider : public Collider {
  public:
    std::string mesh;  // asset name ("mesh:rock"); used when mesh_data is not given
    std::shared_ptr<const MeshData> mesh_data;
    Result<ShapeSpec> shape(Vec3 scale) const override;
    static void bind(TypeBuilder<MeshCollider>& t);
};

// A heightfield; always static. Its first sample sits at the object's origin (plus center).
class TerrainCollider : public Collider {
  public:
    std::string terrain;  // asset name ("terrain:island"); used when heightfield is not given
    std::shared_ptr<const HeightfieldData> heightfield;
    Result<ShapeSpec> shape(Vec3 scale) const override;
    static void bind(TypeBuilder<TerrainCollider>& t);
};

// Moves its object under gravity, forces and contacts, unless kinematic (moved by code only).
// Code may move the object's transform at any time; the body follows before the next step.
// Its origin is the object's origin. At rest it sleeps until something moves it or moves onto it.
class RigidBody : public Component {
  public:
    float mass = 1;
    bool use_gravity = true;
    bool is_kinematic = false;
    bool freeze_all = false;  // no motion from gravity, forces or contacts

    // The world body's velocity plus, for a body that is not kinematic, the velocity of code moving
    // its transform (the displacement over the time since the previous measure, taken once a
    // frame at its first step): the world itself never sees such a move as speed.
    Vec3 velocity() const;
    void set_velocity(Vec3 v);
    // Degrees per second about the world axes.
    Vec3 angular_velocity() const;
    void set_angular_velocity(Vec3 degrees_per_second);
    // A world force at a world point, acting over the next fixed step.
    void add_force_at_position(Vec3 force, Vec3 point);

    void on_enable() override;
    void on_disable() override;
    static void bind(TypeBuilder<RigidBody>& t);

  private:
    friend class Physics;
    Physics* physics_ = nullptr;
    PhysicsId id_ = 0;
    uint64_t seen_version_ = 0;
    Vec3 code_shift_{0};      // how far code moved it since the last measure
    double measured_at_ = 0;  // the frame's game time of that measure
    Vec3 moved_velocity_{0};  // code_shift_ over the time between the last two measures
};

// A solid contact as seen from one side.
struct Contact {
    Ref<Collider> other;
    Vec3 point{0};
    Vec3 normal{0};             // away from the other collider, towards this one
    Vec3 relative_velocity{0};  // the other's velocity minus this one's, just before they touched
};

struct RaycastHit {
    Ref<Collider> collider;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

// Before each fixed step it moves bodies and colliders that code moved, then steps the world,
// writes moving bodies back to their transforms and delivers the hooks to the components of both
// objects (and of the body's object for a collider on a child). A pair needs a body on one side.
// Trigger hooks: begin in the first step two colliders touch, stay in every later step, end in the
// first step apart, or at once when either collider is disabled or destroyed or its body goes.
// Contact begin: the first step two solid colliders touch.
class Physics final : public Service {
  public:
    static constexpr float k_unlimited = PhysicsWorld::k_unlimited;

    explicit Physics(Engine& engine);
    ~Physics() override;

    // The closest solid surface along the ray (trigger volumes are not surfaces).
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float max_distance = k_unlimited);

    void fixed_step(double dt) override;

    // How many times a collider was rebuilt for a changed shape (tests and benchmarks).
    uint64_t collider_rebuilds() const { return collider_rebuilds_; }

    // Component side.
    void join(Collider& c);
    void leave(Collider& c);
    void join(RigidBody& b);
    void leave(RigidBody& b);

  private:
    friend class RigidBody;
    // Before a step (not a ray cast) it also measures the velocity of code-moved bodies.
    void sync(bool measure = false);
    void attach_to_body(Collider& c);
    void resolve_bodies();
    bool try_add(Collider& c);
    void sync_collider(Collider& c);
    void report(Collider& c, const BadData& bad);
    void write_back();
    void deliver(const StepEvents& events);
    void deliver_trigger(PhysicsId a, PhysicsId b, const char* hook, void (Component::*fn)(Collider&));
    void notify_side(Collider& self, Collider& other, const char* hook, void (Component::*fn)(Collider&));
    void notify_contact(Collider& self, Contact& contact);
    Collider* collider(PhysicsId id) const;

    PhysicsWorld world_;
    std::unordered_map<PhysicsId, Collider*> colliders_;
    std::unordered_map<PhysicsId, RigidBody*> bodies_;
    std::vector<Collider*> pending_;  // joined, but their shape is not buildable yet
    bool bodies_changed_ = false;
    uint64_t collider_rebuilds_ = 0;
};

}  // namespace rf
