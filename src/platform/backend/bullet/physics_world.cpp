// PhysicsWorld on Bullet. Trigger and contact pairs are read from the dispatcher's contact manifolds
// after each step (real contact points, not bounding boxes) and diffed against the step before.
#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btQuickprof.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/check.h"

namespace rf {
namespace {

// Simulates bodies and colliders on Bullet and reports which pairs began, stayed or ended
// touching. A collider enters the world through attach and leaves through detach: a solid one on a
// body becomes a child of that body's compound, while a static collider or a trigger gets a
// collision object of its own. Changing a shape, trigger flag or body means detach, edit, attach,
// in that order. step places the triggers, runs Bullet, gathers touching pairs and diffs them
// against the lists kept from the step before. Ids come from one counter, and 0 stands for none.
constexpr int k_group_solid = 1;
constexpr int k_group_trigger = 2;
constexpr int k_group_query = 4;
// Kinematic bodies skip heightfields: neither moves the other, and a kinematic body lying across
// the terrain (the sea) would otherwise test every terrain triangle each step.
constexpr int k_group_kinematic = 8;
constexpr int k_group_terrain = 16;
constexpr float k_gravity = -9.81f;
// Manifold points are kept up to Bullet's breaking distance; only these count as touching.
constexpr float k_touch_distance = 0.005f;
constexpr float k_min_extent = 1e-4f;

btVector3 to_bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 to_rf(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btTransform to_bt(const Pose& p) {
    return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w),
                       to_bt(p.position));
}
Pose to_rf(const btTransform& t) {
    btQuaternion q = t.getRotation();
    return {to_rf(t.getOrigin()), Quat(q.w(), q.x(), q.y(), q.z())};
}

// The smaller id goes into the high half, so the order of the arguments does not matter: (7, 3)
// and (3, 7) both give 3 << 32 | 7. unpack reverses it.
uint64_t pair_key(PhysicsId a, PhysicsId b) {
    return (uint64_t(std::min(a, b)) << 32) | std::max(a, b);
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Only pairs whose groups meet, with a body on at least one side, and never a body with its own
// colliders.
struct PairFilter : btOverlapFilterCallback {
    // User index 2 holds an object's body id, 0 for a static one. Two static objects compare 0
    // with 0 and are refused, as is a trigger of body 5 against body 5 itself; body 5 against a
    // static wall passes.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        int body_a = a->getUserIndex2(), body_b = b->getUserIndex2();
        bool groups = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
                      (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
        return groups && (body_a != 0 || body_b != 0) && body_a != body_b;
    }
};

// Closest surface the ray enters: hits on back faces or from inside a shape are skipped.
struct EnteringRayCallback : btCollisionWorld::ClosestRayResultCallback {
    EnteringRayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {
        m_collisionFilterGroup = k_group_query;
        // Triggers are missing from the mask, so a ray passes through them.
        m_collisionFilterMask = k_group_solid | k_group_kinematic | k_group_terrain;
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest |
                  btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        btVector3 n = normal_in_world
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Fraction 0 means the ray starts inside the shape, and a normal that does not face the
        // ray marks a far side. Returning the fraction found so far lets the search go on to other
        // surfaces.
        if (r.m_hitFraction <= 0 || n.dot(m_rayToWorld - m_rayFromWorld) >= 0) return m_closestHitFraction;
        // For a compound, Bullet reports the child's index as the triangle index. collider_of
        // needs it to tell which of a body's colliders was hit.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
    }
    int child = -1;
};

// A built collision shape and what it needs to stay valid.
struct BuiltShape {
    // Bullet's triangle mesh and heightfield shapes point into this data instead of copying it, so
    // it must live as long as the shape. Members are destroyed last to first, which takes the
    // shape down before the data under it.
    std::shared_ptr<const MeshData> mesh;
    std::shared_ptr<const HeightfieldData> heightfield;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btCollisionShape> shape;
    btTransform offset = btTransform::getIdentity();  // shape origin in the collider's frame
    bool for_body = false;
};

// Zero sizes pass, since build_shape raises them to k_min_extent; negative, infinite and NaN ones
// are refused. Scale is checked for meshes and heightfields alone, the kinds whose build uses it.
Result<void> validate(const ShapeSpec& s) {
    switch (s.kind) {
        case ShapeKind::box:
            if (!finite(s.size) || s.size.x < 0 || s.size.y < 0 || s.size.z < 0)
                return bad(str("box collider: size (", s.size.x, ", ", s.size.y, ", ", s.size.z,
                               ") must be finite and not negative"));
            break;
        case ShapeKind::sphere:
        case ShapeKind::capsule:
            if (!std::isfinite(s.radius) || s.radius < 0)
                return bad(str("collider: radius ", s.radius, " must be finite and not negative"));
            if (s.kind == ShapeKind::capsule && (!std::isfinite(s.height) || s.height < 0))
                return bad(str("capsule collider: height ", s.height, " must be finite and not negative"));
            if (s.kind == ShapeKind::capsule && (s.axis < 0 || s.axis > 2))
                return bad(str("capsule collider: direction ", s.axis, " must be 0 (x), 1 (y) or 2 (z)"));
            break;
        case ShapeKind::mesh: {
            if (!s.mesh) return bad("mesh collider: no mesh given");
            const MeshData& m = *s.mesh;
            if (m.indices.size() < 3 || m.indices.size() % 3 != 0)
                return bad(
                    str("mesh collider: index count ", m.indices.size(), " is not a positive multiple of 3"));
            // Bullet follows the indices without a bounds check, so one bad index would read past
            // the positions.
            for (uint32_t i : m.indices)
                if (i >= m.positions.size())
                    return bad(str("mesh collider: index ", i, " is out of range (", m.positions.size(),
                                   " positions)"));
            break;
        }
        case ShapeKind::heightfield: {
            if (!s.heightfield) return bad("terrain collider: no heightfield given");
            const HeightfieldData& h = *s.heightfield;
            if (h.columns < 2 || h.rows < 2)
                return bad(str("terrain collider: grid ", h.columns, " x ", h.rows,
                               " needs at least 2 x 2 samples"));
            if (h.heights.size() != size_t(h.columns) * size_t(h.rows))
                return bad(str("terrain collider: ", h.heights.size(), " heights for a ", h.columns, " x ",
                               h.rows, " grid"));
            // Written as a negation so that NaN, which fails every comparison, is refused too.
            if (!(h.cell_size > 0))
                return bad(str("terrain collider: cell_size ", h.cell_size, " must be positive"));
            break;
        }
    }
    if ((s.kind == ShapeKind::mesh || s.kind == ShapeKind::heightfield) && !finite(s.scale))
        return bad("collider: scale must be finite");
    return {};
}

// Expects a spec that has passed validate. for_body matters to meshes alone, where it picks a hull
// or triangles.
BuiltShape build_shape(const ShapeSpec& s, bool for_body) {
    BuiltShape out;
    out.for_body = for_body;
    switch (s.kind) {
        case ShapeKind::box: {
            // Bullet takes half extents. A box of 1 x 0.02 x 1 becomes 0.5 x 0.01 x 0.5, and its
            // margin is then 0.005 instead of 0.04.
            btVector3 half = to_bt(glm::max(s.size * 0.5f, Vec3(k_min_extent)));
            auto box = std::make_unique<btBoxShape>(half);
            // The margin lies inside the box; keep it smaller than thin boxes.
            box->setMargin(std::min(btScalar(0.04), half[half.minAxis()] * btScalar(0.5)));
            out.shape = std::move(box);
            break;
        }
        case ShapeKind::sphere:
            out.shape = std::make_unique<btSphereShape>(std::max(s.radius, k_min_extent));
            break;
        case ShapeKind::capsule: {
            float r = std::max(s.radius, k_min_extent);
            // The spec's height includes the round caps, Bullet's does not. Height 2 with radius
            // 0.5 leaves a cylinder of 1; height 0.8 would leave less than nothing and becomes 0,
            // a sphere.
            float cylinder = std::max(0.0f, s.height - 2 * r);
            if (s.axis == 0)
                out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (s.axis == 2)
                out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            else
                out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            break;
        }
        case ShapeKind::mesh: {
            out.mesh = s.mesh;
            // Bullet's BVH triangle mesh is meant for geometry that does not move dynamically, so
            // a mesh on a body becomes its convex hull, with hollows filled in.
            if (for_body) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (uint32_t i : s.mesh->indices) hull->addPoint(to_bt(s.mesh->positions[i]), false);
                hull->recalcLocalAabb();
                hull->setLocalScaling(to_bt(s.scale));
                out.shape = std::move(hull);
            } else {
                // Positions are handed over as raw btScalars, which works as long as Vec3 is three
                // of them without padding. A Bullet built with doubles stops here.
                static_assert(sizeof(Vec3) == 3 * sizeof(btScalar));
                auto& m = *s.mesh;
                out.arrays = std::make_unique<btTriangleIndexVertexArray>(
                    int(m.indices.size() / 3),
                    reinterpret_cast<int*>(const_cast<uint32_t*>(m.indices.data())),
                    int(3 * sizeof(uint32_t)), int(m.positions.size()),
                    reinterpret_cast<btScalar*>(const_cast<Vec3*>(m.positions.data())), int(sizeof(Vec3)));
                auto tri = std::make_unique<btBvhTriangleMeshShape>(out.arrays.get(), true);
                tri->setLocalScaling(to_bt(s.scale));
                out.shape = std::move(tri);
            }
            break;
        }
        case ShapeKind::heightfield: {
            out.heightfield = s.heightfield;
            const HeightfieldData& h = *s.heightfield;
            auto [lo, hi] = std::minmax_element(h.heights.begin(), h.heights.end());
            auto field = std::make_unique<btHeightfieldTerrainShape>(h.columns, h.rows, h.heights.data(), *lo,
                                                                     *hi, 1, false);
            // Columns run along x and rows along z. With 3 columns, cell_size 2 and scale 1 the
            // field spans -2 to 2 in Bullet's frame, so the offset's x is 2 and the first sample
            // lands at 0.
            btVector3 scale(h.cell_size * s.scale.x, s.scale.y, h.cell_size * s.scale.z);
            field->setLocalScaling(scale);
            field->buildAccelerator();
            // Bullet centres the field on its bounds; ours starts at the first sample.
            out.offset.setOrigin(btVector3((h.columns - 1) * 0.5f * scale.x(), (*lo + *hi) * 0.5f * scale.y(),
                                           (h.rows - 1) * 0.5f * scale.z()));
            out.shape = std::move(field);
            break;
        }
    }
    return out;
}

}  // namespace

struct PhysicsWorld::Impl {
    // Once attached, a collider either has an object of its own or sits in its body's compound.
    // Other methods tell the two apart by testing object.
    struct Collider {
        PhysicsId id = 0;
        ShapeSpec spec;
        bool trigger = false;
        PhysicsId body = 0;
        Pose local;  // relative to the body; the world pose when static
        BuiltShape shape;
        std::unique_ptr<btCollisionObject>
            object;  // static or trigger; a body's solid ones live in its compound
    };
    // The rigid body points at compound, and compound at the shapes of its solids. A solid's shape
    // may therefore be replaced only after detach has rebuilt the compound without it.
    struct Body {
        PhysicsId id = 0;
        BodySpec spec;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btRigidBody> rigid;
        std::vector<PhysicsId> solids;  // in compound child order
        std::vector<PhysicsId> triggers;
        // Taken before the simulation, so a contact event carries the speed of approach and not
        // what the solver left of it.
        Vec3 velocity_before{0};
    };
    // One touching pair, with a below b and the normal pointing from b towards a.
    struct Touch {
        uint64_t key;
        PhysicsId a, b;
        float distance;
        Vec3 point, normal;
    };

    // Bullet's pools start at 4,096 contact manifolds and pair algorithms, about 4 MiB written at
    // start-up; a mission has a few dozen touching pairs, and past the pools Bullet allocates.
    static btDefaultCollisionConstructionInfo pool_sizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }
    btDefaultCollisionConfiguration config{pool_sizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    PhysicsId next_id = 1;
    std::unordered_map<PhysicsId, std::unique_ptr<Collider>> colliders;
    std::unordered_map<PhysicsId, std::unique_ptr<Body>> bodies;
    std::vector<uint64_t> trigger_pairs, contact_pairs;  // sorted, as of the last step
    StepEvents events;

    Impl() {
        // Bullet's profiling zones (a timer read and a name search each) are compiled into the
        // library; nothing here reads them, so entering and leaving one does nothing.
        btSetCustomEnterProfileZoneFunc([](const char*) {});
        btSetCustomLeaveProfileZoneFunc([] {});
        world.setGravity(btVector3(0, k_gravity, 0));
        // Once set, the callback replaces Bullet's own group and mask test, which is why
        // PairFilter repeats it.
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Static objects are never stepped; moving one updates its bounds explicitly.
        world.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        // The maps are declared after world and so are destroyed before it. Objects still
        // registered would leave the world's destructor with dangling pointers.
        for (auto& [id, c] : colliders)
            if (c->object) world.removeCollisionObject(c->object.get());
        for (auto& [id, b] : bodies) world.removeRigidBody(b->rigid.get());
    }

    Collider* collider(PhysicsId id) const {
        auto it = colliders.find(id);
        return it == colliders.end() ? nullptr : it->second.get();
    }
    Body* body(PhysicsId id) const {
        auto it = bodies.find(id);
        return it == bodies.end() ? nullptr : it->second.get();
    }

    btTransform body_transform(PhysicsId id) const {
        Body* b = body(id);
        return b ? b->rigid->getWorldTransform() : btTransform::getIdentity();
    }
    // With the body at x = 10 and local x = 2 this gives 12. For a static collider the body
    // transform is identity, so local is the world pose already.
    btTransform world_transform(const Collider& c) const { return body_transform(c.body) * to_bt(c.local); }

    void place_object(Collider& c) {
        bool is_static = c.body == 0;
        // Woken at the old bounds and again at the new ones: a body that rested on the collider
        // has to start falling, and one it arrives at has to react.
        if (is_static) wake_near(*c.object);
        c.object->setWorldTransform(world_transform(c) * c.shape.offset);
        c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
        world.updateSingleAabb(c.object.get());
        if (is_static) wake_near(*c.object);
    }

    // Compound children follow their body by themselves; triggers are separate objects and have to
    // be moved after it.
    void place_triggers(Body& b) {
        for (PhysicsId id : b.triggers) place_object(*colliders.at(id));
    }

    // Rebuilds the body's compound and mass properties and (re)enters it into the world.
    void rebuild(Body& b) {
        // Leaving the world drops the pairs and contacts cached for the old shape before the
        // compound is swapped.
        if (b.rigid) world.removeRigidBody(b.rigid.get());
        auto compound = std::make_unique<btCompoundShape>();
        for (PhysicsId id : b.solids) {
            Collider& c = *colliders.at(id);
            compound->addChildShape(to_bt(c.local), c.shape.shape.get());
        }
        // Bullet reads mass 0 as immovable, so a dynamic body keeps at least 0.0001.
        btScalar mass = b.spec.kinematic ? btScalar(0) : std::max(b.spec.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        // A body without solids has no shape to take inertia from and gets that of a unit cube:
        // mass 6 gives 1 about each axis. With zero inertia it could not be turned.
        if (!b.spec.kinematic) {
            if (compound->getNumChildShapes() > 0)
                compound->calculateLocalInertia(mass, inertia);
            else
                inertia = btVector3(1, 1, 1) * (mass / 6);  // a unit cube
        }
        // The rigid body is made once and reused, so its pose outlives a rebuild. User index 0
        // tells collider_of that this is a body with children and not a collider's own object.
        if (!b.rigid) {
            b.rigid = std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, compound.get(), inertia));
            b.rigid->setUserIndex(0);
            b.rigid->setUserIndex2(int(b.id));
            b.rigid->setDamping(0, 0.05f);
            // Without this flag addRigidBody would overwrite the gravity set below with the
            // world's, and a body with use_gravity off would fall.
            b.rigid->setFlags(BT_DISABLE_WORLD_GRAVITY);
        } else {
            b.rigid->setCollisionShape(compound.get());
            b.rigid->setMassProps(mass, inertia);
        }
        // setMassProps marks massless bodies static; a kinematic body must stay non-static.
        int flags = b.rigid->getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (b.spec.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b.rigid->setCollisionFlags(flags);
        // Comes after the mass, because Bullet stores gravity as a force, mass times acceleration.
        b.rigid->setGravity(btVector3(0, b.spec.use_gravity && !b.spec.kinematic ? k_gravity : 0, 0));
        btScalar factor = b.spec.freeze_all ? 0 : 1;
        b.rigid->setLinearFactor(btVector3(factor, factor, factor));
        b.rigid->setAngularFactor(factor);
        // Zero factors block new impulses, but a velocity from before would carry on.
        if (b.spec.freeze_all || b.spec.kinematic) {
            b.rigid->setLinearVelocity(btVector3(0, 0, 0));
            b.rigid->setAngularVelocity(btVector3(0, 0, 0));
        }
        b.rigid->updateInertiaTensor();
        if (b.spec.kinematic)
            world.addRigidBody(b.rigid.get(), k_group_kinematic, ~k_group_terrain);
        else
            world.addRigidBody(b.rigid.get(), k_group_solid, -1);
        // Kinematic bodies are moved by code every step; the others may fall asleep at rest.
        b.rigid->forceActivationState(b.spec.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        b.rigid->setDeactivationTime(0);
        b.compound = std::move(compound);  // the old compound is no longer referenced
    }

    // Bullet does not test two resting objects against each other, so a static collider that
    // appears, moves or goes wakes the sleeping bodies its bounds touch.
    void wake_near(const btCollisionObject& o) {
        btVector3 lo, hi;
        // Bounds are compared, not shapes, so a body that is merely close may wake; it can fall
        // asleep again.
        o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
        for (auto& [id, b] : bodies) {
            if (b->rigid->isActive()) continue;
            btVector3 blo, bhi;
            b->rigid->getAabb(blo, bhi);
            if (TestAabbAgainstAabb2(lo, hi, blo, bhi)) b->rigid->activate(true);
        }
    }

    // Puts the collider into the world as its body and trigger flag say.
    void attach(Collider& c) {
        bool on_body = c.body != 0;
        // A built shape is reused across detach and attach, except for a mesh that moves onto or
        // off a body and has to switch between hull and triangles.
        if (!c.shape.shape || (c.spec.kind == ShapeKind::mesh && c.shape.for_body != on_body))
            c.shape = build_shape(c.spec, on_body);
        Body* b = body(c.body);
        // A solid on a body gets no object of its own. rebuild looks solids up by id, so the
        // collider must be in the map by now.
        if (b && !c.trigger) {
            b->solids.push_back(c.id);
            rebuild(*b);
            return;
        }
        if (b) b->triggers.push_back(c.id);
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape.shape.get());
        c.object->setUserIndex(int(c.id));
        c.object->setUserIndex2(int(c.body));
        // A body's trigger is kinematic because code moves it. Without contact response Bullet
        // still finds a trigger's contacts, which touching reads, but pushes nothing apart.
        int flags = on_body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        c.object->setCollisionFlags(flags);
        c.object->setWorldTransform(world_transform(c) * c.shape.offset);
        if (c.trigger)
            world.addCollisionObject(c.object.get(), k_group_trigger, -1);
        else if (c.spec.kind == ShapeKind::heightfield)
            world.addCollisionObject(c.object.get(), k_group_terrain, ~k_group_kinematic);
        else
            world.addCollisionObject(c.object.get(), k_group_solid, -1);
        // Bullet skips a pair when both sides are inactive. A body's trigger stays awake so that
        // it still meets static and resting objects.
        c.object->forceActivationState(on_body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        if (!on_body) wake_near(*c.object);
    }

    // Removes whichever of the two attach made, the object or the compound child. It relies on
    // c.body, so callers change the body after this call; the built shape stays with the collider.
    void detach(Collider& c) {
        Body* b = body(c.body);
        if (c.object) {
            if (!b) wake_near(*c.object);
            world.removeCollisionObject(c.object.get());
            c.object.reset();
            if (b) std::erase(b->triggers, c.id);
        } else if (b) {
            std::erase(b->solids, c.id);
            rebuild(*b);
        }
    }

    // The collider's compound child index, or its own collider id for a separate object.
    PhysicsId collider_of(const btCollisionObject* object, int child) const {
        if (object->getUserIndex() != 0) return PhysicsId(object->getUserIndex());
        Body* b = body(PhysicsId(object->getUserIndex2()));
        if (!b || b->solids.empty()) return 0;
        // A lone child needs no index. With several, an index out of range gives 0, which touching
        // and raycast treat as no collider.
        if (b->solids.size() == 1) return b->solids[0];
        return child >= 0 && size_t(child) < b->solids.size() ? b->solids[size_t(child)] : 0;
    }

    Vec3 velocity_of(PhysicsId collider_id) const {
        Collider* c = collider(collider_id);
        Body* b = c ? body(c->body) : nullptr;
        return b ? b->velocity_before : Vec3(0);
    }

    std::vector<Touch> touching() {
        std::vector<Touch> out;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getInternalManifoldPointer()[i];
            // Overlap counts as negative distance, so the deepest point has the smallest one. A
            // manifold with -0.01 and 0.002 is represented by -0.01; one whose best is 0.02 is
            // dropped as merely close.
            int deepest = -1;
            for (int p = 0; p < m->getNumContacts(); ++p)
                if (deepest < 0 ||
                    m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance())
                    deepest = p;
            if (deepest < 0) continue;
            const btManifoldPoint& p = m->getContactPoint(deepest);
            if (p.getDistance() > k_touch_distance) continue;
            PhysicsId a = collider_of(m->getBody0(), p.m_index0), b = collider_of(m->getBody1(), p.m_index1);
            if (!a || !b || a == b) continue;
            Vec3 normal = to_rf(p.m_normalWorldOnB);  // from body 1 towards body 0
            // Ids are put in ascending order, and the normal is flipped with them so that it still
            // points from b to a.
            if (a > b) {
                std::swap(a, b);
                normal = -normal;
            }
            Vec3 point = to_rf((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5));
            out.push_back({pair_key(a, b), a, b, p.getDistance(), point, normal});
        }
        // A pair can turn up in more than one manifold. Sorting by key and then distance puts its
        // deepest touch first, which is the one unique keeps. diff_events relies on the key order
        // for its binary searches.
        std::sort(out.begin(), out.end(), [](const Touch& x, const Touch& y) {
            return x.key != y.key ? x.key < y.key : x.distance < y.distance;
        });
        out.erase(std::unique(out.begin(), out.end(),
                              [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                  out.end());
        return out;
    }

    static TriggerPair unpack(uint64_t key) { return {PhysicsId(key >> 32), PhysicsId(key & 0xffffffffu)}; }

    // With trigger pairs P and Q from the last step and Q and R now, R begins, Q stays and P ends.
    // One trigger in a pair makes it a trigger pair; other pairs report their beginning alone.
    void diff_events(const std::vector<Touch>& now) {
        events = {};
        std::vector<uint64_t> triggers_now, contacts_now;
        for (const Touch& t : now) {
            bool is_trigger = colliders.at(t.a)->trigger || colliders.at(t.b)->trigger;
            if (is_trigger) {
                triggers_now.push_back(t.key);
                auto& list = std::binary_search(trigger_pairs.begin(), trigger_pairs.end(), t.key)
                                 ? events.trigger_stay
                                 : events.trigger_begin;
                list.push_back({t.a, t.b});
            } else {
                contacts_now.push_back(t.key);
                if (!std::binary_search(contact_pairs.begin(), contact_pairs.end(), t.key))
                    events.contact_begin.push_back(
                        {t.a, t.b, t.point, t.normal, velocity_of(t.a), velocity_of(t.b)});
            }
        }
        for (uint64_t key : trigger_pairs)
            if (!std::binary_search(triggers_now.begin(), triggers_now.end(), key))
                events.trigger_end.push_back(unpack(key));
        trigger_pairs = std::move(triggers_now);
        contact_pairs = std::move(contacts_now);
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsId PhysicsWorld::add_body(const BodySpec& spec, const Pose& pose) {
    auto b = std::make_unique<Impl::Body>();
    b->id = impl_->next_id++;
    b->spec = spec;
    impl_->rebuild(*b);
    // rebuild has just created the body at the origin, so the pose comes after it. The
    // interpolation pose is set too, or Bullet would take the jump from the origin for motion of a
    // kinematic body.
    b->rigid->setWorldTransform(to_bt(pose));
    b->rigid->setInterpolationWorldTransform(b->rigid->getWorldTransform());
    impl_->world.updateSingleAabb(b->rigid.get());
    PhysicsId id = b->id;
    impl_->bodies.emplace(id, std::move(b));
    return id;
}

// Colliders outlive their body and become static where they stand. Trigger pairs left with no body
// on either side are returned as ended and forgotten, as are such contact pairs; the rest are left
// for the next step to judge.
std::vector<TriggerPair> PhysicsWorld::remove_body(PhysicsId id) {
    std::vector<TriggerPair> ended;
    Impl::Body* b = impl_->body(id);
    if (!b) return ended;
    // Copied, since detach erases from the lists being walked.
    std::vector<PhysicsId> owned = b->solids;
    owned.insert(owned.end(), b->triggers.begin(), b->triggers.end());
    for (PhysicsId cid : owned) {
        Impl::Collider& c = *impl_->colliders.at(cid);
        Pose world = to_rf(impl_->world_transform(c));
        impl_->detach(c);
        c.body = 0;
        c.local = world;
        impl_->attach(c);
    }
    impl_->world.removeRigidBody(b->rigid.get());
    impl_->bodies.erase(id);
    auto now_static = [this](uint64_t key) {
        return impl_->colliders.at(PhysicsId(key >> 32))->body == 0 &&
               impl_->colliders.at(PhysicsId(key))->body == 0;
    };
    for (uint64_t key : impl_->trigger_pairs)
        if (now_static(key)) ended.push_back(Impl::unpack(key));
    std::erase_if(impl_->trigger_pairs, now_static);
    std::erase_if(impl_->contact_pairs, now_static);
    return ended;
}

void PhysicsWorld::set_body_spec(PhysicsId id, const BodySpec& spec) {
    Impl::Body* b = impl_->body(id);
    // An unchanged spec is skipped, as a rebuild would drop the body's contacts.
    if (!b || b->spec == spec) return;
    b->spec = spec;
    impl_->rebuild(*b);
}

void PhysicsWorld::set_body_pose(PhysicsId id, const Pose& pose) {
    Impl::Body* b = impl_->body(id);
    if (!b) return;
    b->rigid->setWorldTransform(to_bt(pose));
    b->rigid->activate(true);
    // A kinematic body keeps its old interpolation pose, so Bullet derives its velocity from the move.
    if (!b->spec.kinematic) b->rigid->setInterpolationWorldTransform(b->rigid->getWorldTransform());
    impl_->world.updateSingleAabb(b->rigid.get());
    impl_->place_triggers(*b);
}

Pose PhysicsWorld::body_pose(PhysicsId id) const {
    return to_rf(impl_->body_transform(id));
}

Vec3 PhysicsWorld::velocity(PhysicsId id) const {
    Impl::Body* b = impl_->body(id);
    return b ? to_rf(b->rigid->getLinearVelocity()) : Vec3(0);
}

// Ignored for kinematic and frozen bodies. A sleeping body is not moved by Bullet, so it is woken
// for the velocity to take effect.
void PhysicsWorld::set_velocity(PhysicsId id, Vec3 v) {
    if (Impl::Body* b = impl_->body(id); b && !b->spec.kinematic && !b->spec.freeze_all) {
        b->rigid->setLinearVelocity(to_bt(v));
        b->rigid->activate(true);
    }
}

Vec3 PhysicsWorld::angular_velocity(PhysicsId id) const {
    Impl::Body* b = impl_->body(id);
    return b ? to_rf(b->rigid->getAngularVelocity()) * k_rad_to_deg : Vec3(0);
}

// Bullet works in radians: 180 degrees per second goes in as about 3.14.
void PhysicsWorld::set_angular_velocity(PhysicsId id, Vec3 degrees_per_second) {
    if (Impl::Body* b = impl_->body(id); b && !b->spec.kinematic && !b->spec.freeze_all) {
        b->rigid->setAngularVelocity(to_bt(degrees_per_second * k_deg_to_rad));
        b->rigid->activate(true);
    }
}

void PhysicsWorld::add_force_at_position(PhysicsId id, Vec3 force, Vec3 point) {
    Impl::Body* b = impl_->body(id);
    if (!b || b->spec.kinematic || !finite(force) || !finite(point)) return;
    // applyForce wants the point relative to the body's origin. Point (3, 0, 0) on a body at (1,
    // 0, 0) gives an arm of (2, 0, 0), which adds torque unless the force runs along it.
    b->rigid->applyForce(to_bt(force), to_bt(point) - b->rigid->getWorldTransform().getOrigin());
    b->rigid->activate(true);
}

Result<void> PhysicsWorld::check_shape(const ShapeSpec& shape) {
    return validate(shape);
}

PhysicsId PhysicsWorld::add_collider(const ShapeSpec& shape, bool is_trigger, PhysicsId body,
                                     const Pose& world_pose) {
    const Result<void> valid = validate(shape);
    RF_CHECK(valid.ok(), valid.error().text());
    auto c = std::make_unique<Impl::Collider>();
    c->id = impl_->next_id++;
    c->spec = shape;
    c->trigger = is_trigger;
    // An unknown body id gives a static collider, and a heightfield is static whatever body is
    // named.
    c->body = shape.kind == ShapeKind::heightfield || !impl_->body(body) ? 0 : body;
    c->local = to_rf(impl_->body_transform(c->body).inverse() * to_bt(world_pose));
    Impl::Collider& ref = *c;
    // Stored before attach, because rebuild finds solids through the map.
    impl_->colliders.emplace(c->id, std::move(c));
    impl_->attach(ref);
    return ref.id;
}

// The collider's pairs are forgotten here and its trigger pairs returned, so their end is told now
// and not by the next step.
std::vector<TriggerPair> PhysicsWorld::remove_collider(PhysicsId id) {
    std::vector<TriggerPair> ended;
    Impl::Collider* c = impl_->collider(id);
    if (!c) return ended;
    impl_->detach(*c);
    impl_->colliders.erase(id);
    auto involves = [id](uint64_t key) { return PhysicsId(key >> 32) == id || PhysicsId(key) == id; };
    for (uint64_t key : impl_->trigger_pairs)
        if (involves(key)) ended.push_back(Impl::unpack(key));
    std::erase_if(impl_->trigger_pairs, involves);
    std::erase_if(impl_->contact_pairs, involves);
    return ended;
}

void PhysicsWorld::set_collider_shape(PhysicsId id, const ShapeSpec& shape, bool is_trigger) {
    Impl::Collider* c = impl_->collider(id);
    if (!c) return;
    const Result<void> valid = validate(shape);
    RF_CHECK(valid.ok(), valid.error().text());
    // Read while the collider still belongs to its body; a shape that becomes a heightfield leaves
    // the body and needs its world pose.
    Pose world = to_rf(impl_->world_transform(*c));
    impl_->detach(*c);
    c->spec = shape;
    c->trigger = is_trigger;
    // Makes attach build the new shape. After detach no object or compound points at the old one.
    c->shape = {};
    if (shape.kind == ShapeKind::heightfield) {
        c->body = 0;
        c->local = world;
    }
    impl_->attach(*c);
}

void PhysicsWorld::set_collider_pose(PhysicsId id, const Pose& world_pose) {
    Impl::Collider* c = impl_->collider(id);
    if (!c) return;
    // A shift of 0.000005 without rotation is dropped below. The dot product is taken absolute
    // because q and -q are the same rotation.
    Pose local = to_rf(impl_->body_transform(c->body).inverse() * to_bt(world_pose));
    // Rounding noise from a body that moved with its collider is not a move.
    if (glm::length(local.position - c->local.position) < 1e-5f &&
        std::abs(glm::dot(local.rotation, c->local.rotation)) > 1 - 1e-7f)
        return;
    c->local = local;
    if (c->object) {
        impl_->place_object(*c);
        return;
    }
    Impl::Body& b = *impl_->body(c->body);
    // rebuild adds children in the order of solids, so the position in that list is the child
    // index.
    auto index = std::find(b.solids.begin(), b.solids.end(), id) - b.solids.begin();
    b.compound->updateChildTransform(int(index), to_bt(c->local), true);
    impl_->world.updateSingleAabb(b.rigid.get());
}

void PhysicsWorld::set_collider_body(PhysicsId id, PhysicsId body) {
    Impl::Collider* c = impl_->collider(id);
    if (!impl_->body(body)) body = 0;
    if (!c || c->body == body || c->spec.kind == ShapeKind::heightfield) return;
    // The world pose is read through the old body and made relative to the new one, so the
    // collider stays where it is.
    btTransform world = impl_->world_transform(*c);
    impl_->detach(*c);
    c->body = body;
    c->local = to_rf(impl_->body_transform(body).inverse() * world);
    impl_->attach(*c);
}

PhysicsId PhysicsWorld::collider_body(PhysicsId id) const {
    Impl::Collider* c = impl_->collider(id);
    return c ? c->body : 0;
}

bool PhysicsWorld::has_collider(PhysicsId id) const {
    return impl_->collider(id) != nullptr;
}
bool PhysicsWorld::has_body(PhysicsId id) const {
    return impl_->body(id) != nullptr;
}

const StepEvents& PhysicsWorld::step(float dt) {
    // Without a body nothing moves and no pair exists (a pair needs a body on one side).
    if (impl_->bodies.empty()) {
        impl_->events = {};
        return impl_->events;
    }
    // Must precede the simulation: Bullet looks for contacts at the poses it is given, and its
    // solver then changes the velocities.
    for (auto& [id, b] : impl_->bodies) {
        impl_->place_triggers(*b);
        b->velocity_before = to_rf(b->rigid->getLinearVelocity());
    }
    // With 0 substeps allowed, Bullet advances by dt in a single step instead of cutting time into
    // fixed slices.
    impl_->world.stepSimulation(dt, 0, dt);
    impl_->diff_events(impl_->touching());
    return impl_->events;
}

std::optional<RayHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float max_distance) const {
    float len = glm::length(direction);
    if (!(len > 0) || !finite(origin) || !(max_distance > 0)) return std::nullopt;
    // Normalised, so max_distance counts in world units however long the given direction is.
    Vec3 dir = direction / len;
    if (!std::isfinite(max_distance)) {
        // Far enough to leave everything in the world.
        btVector3 lo, hi;
        // Distance to the centre of all bounds plus half their diagonal reaches past the far side,
        // and 1 is added on top. A diagonal of 10 seen from 20 away gives 26.
        impl_->broadphase.getBroadphaseAabb(lo, hi);
        Vec3 centre = to_rf((lo + hi) * btScalar(0.5));
        max_distance = glm::length(origin - centre) + glm::length(to_rf(hi - lo)) * 0.5f + 1;
    }
    btVector3 from = to_bt(origin), to = to_bt(origin + dir * max_distance);
    EnteringRayCallback hit(from, to);
    impl_->world.rayTest(from, to, hit);
    if (!hit.hasHit()) return std::nullopt;
    PhysicsId collider = impl_->collider_of(hit.m_collisionObject, hit.child);
    if (!collider) return std::nullopt;
    Vec3 point = to_rf(hit.m_hitPointWorld);
    return RayHit{point, glm::normalize(to_rf(hit.m_hitNormalWorld)), glm::length(point - origin), collider};
}

}  // namespace rf
