// The RigidBody component: scene fields, and velocities and forces passed to its world body.
#include "platform/physics/physics.h"

namespace rf {

void RigidBody::bind(TypeBuilder<RigidBody>& t) {
    RF_FIELDS(t, mass);
    RF_FIELDS(t, use_gravity);
    RF_FIELDS(t, is_kinematic);
    RF_FIELDS(t, freeze_all);
    // The plain getter is wrapped in a captureless lambda, which the unary plus turns into an
    // ordinary function pointer.
    t.method(
        "velocity", +[](RigidBody& b) { return b.velocity(); });
    RF_METHODS(t, set_velocity);
    t.method(
        "angular_velocity", +[](RigidBody& b) { return b.angular_velocity(); });
    RF_METHODS(t, set_angular_velocity);
    RF_METHODS(t, add_force_at_position);
}
RF_COMPONENT(RigidBody)

void RigidBody::on_enable() {
    // Without a Physics service the body is not joined, and the accessors below fall back to zero
    // or do nothing while physics_ is null.
    if (Physics* physics = engine().find_service<Physics>()) physics->join(*this);
}

void RigidBody::on_disable() {
    if (physics_) physics_->leave(*this);
}

Vec3 RigidBody::velocity() const {
    // The result is the world's velocity plus moved_velocity_, while set_velocity writes just the
    // world's part, so a value read back after a set differs by moved_velocity_ when that is not
    // zero.
    return physics_ ? physics_->world_.velocity(id_) + moved_velocity_ : Vec3(0);
}

void RigidBody::set_velocity(Vec3 v) {
    if (physics_) physics_->world_.set_velocity(id_, v);
}

Vec3 RigidBody::angular_velocity() const {
    return physics_ ? physics_->world_.angular_velocity(id_) : Vec3(0);
}

void RigidBody::set_angular_velocity(Vec3 degrees_per_second) {
    if (physics_) physics_->world_.set_angular_velocity(id_, degrees_per_second);
}

void RigidBody::add_force_at_position(Vec3 force, Vec3 point) {
    if (physics_) physics_->world_.add_force_at_position(id_, force, point);
}

}  // namespace rf
