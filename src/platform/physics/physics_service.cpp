// The Physics service: keeps the world in step with the scene objects, steps it, writes moving
// bodies back and delivers trigger and contact hooks.
#include "platform/physics/physics.h"

namespace rf {
namespace {

// Decides whether a collider must be rebuilt. Mesh and heightfield are compared as pointers, so
// another data object with equal content still counts as a change.
bool same_shape(const ShapeSpec& a, const ShapeSpec& b) {
    return a.kind == b.kind && a.size == b.size && a.radius == b.radius && a.height == b.height &&
           a.axis == b.axis && a.mesh == b.mesh && a.heightfield == b.heightfield && a.scale == b.scale;
}

Pose pose_of(const Transform& t) {
    return {t.position(), t.rotation()};
}
Pose pose_of(const Collider& c) {
    // The center goes through the full transform, scale included, while the shape gets its scale
    // separately from Collider::shape().
    return {c.transform().transform_point(c.center), c.transform().rotation()};
}

BodySpec spec_of(const RigidBody& b) {
    return {.mass = b.mass,
            .kinematic = b.is_kinematic,
            .use_gravity = b.use_gravity,
            .freeze_all = b.freeze_all};
}

}  // namespace

Physics::Physics(Engine& engine) : Service(engine) {}

Physics::~Physics() {
    // Clears the back pointers, so a collider disabled after the service is gone does not call
    // leave() on it.
    for (auto& [id, c] : colliders_) c->physics_ = nullptr;
    for (Collider* c : pending_) c->physics_ = nullptr;
    for (auto& [id, b] : bodies_) b->physics_ = nullptr;
}

Collider* Physics::collider(PhysicsId id) const {
    auto it = colliders_.find(id);
    return it == colliders_.end() ? nullptr : it->second;
}

// Each problem is reported once, until the shape changes.
void Physics::report(Collider& c, const BadData& bad) {
    // error_ is emptied once a valid shape is applied, so the same problem is reported again if it
    // comes back later.
    if (c.error_ == bad.message) return;
    c.error_ = bad.message;
    log_error(str("physics: ", c.object().path(), " (", c.type().name, "): ", bad.message));
}

void Physics::join(Collider& c) {
    if (c.physics_) return;
    c.physics_ = this;
    // Added at the next sync, so that fields set right after creation count.
    pending_.push_back(&c);
}

bool Physics::try_add(Collider& c) {
    Vec3 scale = c.transform().lossy_scale();
    Result<ShapeSpec> spec = c.shape(scale);
    // On failure the collider stays in pending_ and is tried again at each sync, for example until
    // its mesh is named.
    Result<void> valid = spec ? PhysicsWorld::check_shape(*spec) : Result<void>(spec.error());
    if (!valid) {
        report(c, valid.error());
        return false;
    }
    // Added without a body (0); attach_to_body() below finds the right one. The applied values
    // stored next keep the following sync from seeing a change.
    c.id_ = world_.add_collider(*spec, c.is_trigger, 0, pose_of(c));
    c.applied_ = *spec;
    c.error_.clear();
    c.scale_ = scale;
    c.applied_trigger_ = c.is_trigger;
    c.applied_center_ = c.center;
    c.seen_version_ = c.transform().world_version();
    colliders_[c.id_] = &c;
    attach_to_body(c);
    return true;
}

void Physics::leave(Collider& c) {
    if (c.physics_ != this) return;
    c.physics_ = nullptr;
    // Id 0 means it never reached the world, so there are no touching pairs to end.
    if (c.id_ == 0) {
        std::erase(pending_, &c);
        return;
    }
    PhysicsId id = c.id_;
    // Taken out of the map before any hook runs, so lookups made by hooks no longer find it. That
    // is also why the loop below calls notify_side() itself: deliver_trigger() would drop every
    // pair.
    colliders_.erase(id);
    std::vector<TriggerPair> ended = world_.remove_collider(id);
    c.id_ = 0;
    Ref<Collider> self(&c);
    for (const TriggerPair& pair : ended) {
        Collider* other = collider(pair.a == id ? pair.b : pair.a);
        // The hooks may destroy this collider or remove the other one, so both are checked again
        // before each side is told.
        if (!other || !self) continue;
        notify_side(*other, c, "on_trigger_end", &Component::on_trigger_end);
        if (self && collider(other->id_))
            notify_side(c, *other, "on_trigger_end", &Component::on_trigger_end);
    }
    c.body_ = nullptr;
}

void Physics::join(RigidBody& b) {
    if (b.physics_) return;
    b.id_ = world_.add_body(spec_of(b), pose_of(b.transform()));
    b.physics_ = this;
    b.seen_version_ = b.transform().world_version();
    b.code_shift_ = b.moved_velocity_ = Vec3(0);
    b.measured_at_ = engine_.clock().frame_time();
    bodies_[b.id_] = &b;
    // The new body may be nearer to some colliders than the one they have now, so all are matched
    // again.
    resolve_bodies();
}

void Physics::leave(RigidBody& b) {
    if (b.physics_ != this) return;
    std::vector<TriggerPair> ended = world_.remove_body(b.id_);
    bodies_.erase(b.id_);
    // Cleared before resolve_bodies(), which would otherwise attach colliders to this body again.
    b.physics_ = nullptr;
    b.id_ = 0;
    // Told while the colliders still name the body, so its object hears the end of what it began.
    for (const TriggerPair& pair : ended)
        deliver_trigger(pair.a, pair.b, "on_trigger_end", &Component::on_trigger_end);
    resolve_bodies();
}

// A collider belongs to the nearest joined body on its object or a parent.
void Physics::attach_to_body(Collider& c) {
    RigidBody* body = nullptr;
    // Walks up from the collider's own object and stops at the first joined body; one that has not
    // joined is passed over and the search goes on to the parents.
    for (SceneObject* o = &c.object(); o && !body; o = o->parent()) {
        RigidBody* b = o->get_component<RigidBody>();
        if (b && b->physics_) body = b;
    }
    world_.set_collider_body(c.id_, body ? body->id_ : 0);
    // body_ follows what the world accepted, not what was asked for.
    auto found = bodies_.find(world_.collider_body(c.id_));  // terrain stays static
    c.body_ = found == bodies_.end() ? nullptr : found->second;
}

void Physics::resolve_bodies() {
    for (auto& [id, c] : colliders_) attach_to_body(*c);
}

void Physics::sync_collider(Collider& c) {
    uint64_t version = c.transform().world_version();
    bool moved = version != c.seen_version_ || c.center != c.applied_center_;
    if (version != c.seen_version_) c.scale_ = c.transform().lossy_scale();
    // Asked for at every sync, because a plain field such as a radius can change without touching
    // the transform version. The lossy scale is read again only when that version changes.
    Result<ShapeSpec> spec = c.shape(c.scale_);
    // While no shape can be made the world keeps the previous one, and the pose below still
    // follows the object.
    if (!spec) {
        report(c, spec.error());
    } else if (!same_shape(*spec, c.applied_) || c.is_trigger != c.applied_trigger_) {
        // Remembered even when rejected, so that a bad value is reported once.
        c.applied_ = *spec;
        c.applied_trigger_ = c.is_trigger;
        if (Result<void> valid = PhysicsWorld::check_shape(*spec); !valid) {
            // The world keeps its old shape although applied_ now holds the rejected one. Setting
            // the old values back therefore differs from applied_, rebuilds the collider and
            // clears the error.
            report(c, valid.error());
        } else {
            world_.set_collider_shape(c.id_, *spec, c.is_trigger);
            ++collider_rebuilds_;
            c.error_.clear();
        }
    }
    if (moved) {
        world_.set_collider_pose(c.id_, pose_of(c));
        c.seen_version_ = version;
        c.applied_center_ = c.center;
    }
}

void Physics::sync(bool measure) {
    const double now = engine_.clock().frame_time();
    for (auto& [id, b] : bodies_) {
        world_.set_body_spec(id, spec_of(*b));
        uint64_t version = b->transform().world_version();
        // write_back() stamps its own changes, so a different version means that something else
        // moved the transform.
        if (version != b->seen_version_) {
            // The shift is measured against the world's pose, so it must be taken before
            // set_body_pose() overwrites that. It adds up, because a ray cast also syncs but does
            // not measure.
            const Pose pose = pose_of(b->transform());
            // A kinematic body's velocity is derived from the move by the world itself.
            if (!b->is_kinematic) b->code_shift_ += pose.position - world_.body_pose(id).position;
            world_.set_body_pose(id, pose);
            b->seen_version_ = version;
        }
        // All fixed steps of a frame share one frame time, so only the first gets past this test,
        // which also rules out dividing by zero. A shift of 0.5 over 0.1 s gives a velocity of 5;
        // with no further shift the next measure gives 0.
        if (measure && now > b->measured_at_) {
            b->moved_velocity_ = b->code_shift_ / float(now - b->measured_at_);
            b->code_shift_ = Vec3(0);
            b->measured_at_ = now;
        }
    }
    // Bodies come first, so the colliders are handled with the body poses up to date.
    // std::erase_if applies its predicate exactly once per element, so each pending collider is
    // tried once per sync.
    for (auto& [id, c] : colliders_) sync_collider(*c);
    std::erase_if(pending_, [this](Collider* c) { return try_add(*c); });
}

void Physics::write_back() {
    for (auto& [id, b] : bodies_) {
        // Code alone moves a kinematic body, so its transform is the source and is not written.
        if (b->is_kinematic) continue;
        Pose p = world_.body_pose(id);
        Transform& t = b->transform();
        // A body at rest leaves its transform alone, so code-driven transforms collect no rounding.
        bool moving = world_.velocity(id) != Vec3(0) || world_.angular_velocity(id) != Vec3(0);
        // The position is compared too, so a body that came to rest in this step still gets its
        // last move.
        if (!moving && p.position == t.position()) continue;
        t.set_position(p.position);
        t.set_rotation(p.rotation);
        // Without this stamp the next sync would take the write for a move by code and add it to
        // code_shift_.
        b->seen_version_ = t.world_version();
    }
}

void Physics::fixed_step(double dt) {
    // An empty world has nothing to move and no pair to report.
    if (bodies_.empty() && colliders_.empty() && pending_.empty()) return;
    sync(true);
    const StepEvents& events = world_.step(float(dt));
    // Written back before the hooks run, so they see the transforms as they are after the step.
    write_back();
    deliver(events);
}

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float max_distance) {
    // Brings in what code moved since the last step, so the ray meets objects where they are now.
    sync();
    std::optional<RayHit> hit = world_.raycast(origin, direction, max_distance);
    if (!hit) return std::nullopt;
    return RaycastHit{collider(hit->collider), hit->point, hit->normal, hit->distance};
}

void Physics::notify_side(Collider& self, Collider& other, const char* hook,
                          void (Component::*fn)(Collider&)) {
    Ref<Collider> other_ref(&other);
    // Taken before the first notify, because a hook may disable or destroy the body and so change
    // self.body_.
    Ref<SceneObject> body_object(self.body_ ? &self.body_->object() : nullptr);
    SceneObject& own = self.object();
    auto call = [&](Component& c) {
        if (Collider* o = other_ref.get()) (c.*fn)(*o);
    };
    engine_.notify(own, hook, call);
    // Skipped when the body sits on the collider's own object, which would otherwise hear the hook
    // twice.
    if (SceneObject* b = body_object.get(); b && b != &own) engine_.notify(*b, hook, call);
}

void Physics::notify_contact(Collider& self, Contact& contact) {
    Ref<SceneObject> body_object(self.body_ ? &self.body_->object() : nullptr);
    SceneObject& own = self.object();
    auto call = [&](Component& c) {
        // Tested for each component, since an earlier hook may have destroyed the other collider.
        if (contact.other) c.on_contact_begin(contact);
    };
    engine_.notify(own, "on_contact_begin", call);
    if (SceneObject* b = body_object.get(); b && b != &own) engine_.notify(*b, "on_contact_begin", call);
}

// Only pairs whose colliders are both still in the world, checked before each side.
void Physics::deliver_trigger(PhysicsId a, PhysicsId b, const char* hook, void (Component::*fn)(Collider&)) {
    if (Collider* ca = collider(a), *cb = collider(b); ca && cb) notify_side(*ca, *cb, hook, fn);
    if (Collider* ca = collider(a), *cb = collider(b); ca && cb) notify_side(*cb, *ca, hook, fn);
}

void Physics::deliver(const StepEvents& events) {
    for (const ContactEvent& e : events.contact_begin) {
        if (Collider* ca = collider(e.a), *cb = collider(e.b); ca && cb) {
            Contact contact{cb, e.point, e.normal, e.velocity_b - e.velocity_a};
            notify_contact(*ca, contact);
        }
        if (Collider* ca = collider(e.a), *cb = collider(e.b); ca && cb) {
            // The same contact seen from b: the normal is flipped and the velocities are swapped.
            // If a falls at (0, -3, 0) onto a resting b, a is given (0, 3, 0) and b (0, -3, 0).
            Contact contact{ca, e.point, -e.normal, e.velocity_a - e.velocity_b};
            notify_contact(*cb, contact);
        }
    }
    for (const TriggerPair& p : events.trigger_begin)
        deliver_trigger(p.a, p.b, "on_trigger_begin", &Component::on_trigger_begin);
    for (const TriggerPair& p : events.trigger_stay)
        deliver_trigger(p.a, p.b, "on_trigger_stay", &Component::on_trigger_stay);
    for (const TriggerPair& p : events.trigger_end)
        deliver_trigger(p.a, p.b, "on_trigger_end", &Component::on_trigger_end);
}

RF_SERVICE(Physics, 40)

}  // namespace rf
