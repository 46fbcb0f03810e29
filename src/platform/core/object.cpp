// Transforms, scene objects and the component-side entry points into the engine.
#include <glm/gtc/matrix_transform.hpp>
#include <set>

#include "platform/core/engine.h"

namespace rf {

// Implements the scene tree: transforms, objects and the components on them. A Transform stores
// only values relative to its parent; world values are worked out by walking up the parents on
// each call, and world setters convert into the parent's frame and end in the local setters, which
// bump the version. Changes of tag, activity, parent and enabled state are reported to the engine
// after or through the stored fields. Timed calls and sequences are handed to the engine's
// scheduler.
void Transform::set_local_position(Vec3 p) {
    position_ = p;
    changed();
}
void Transform::set_local_rotation(Quat q) {
    // Normalizing here keeps rounding errors from building up when rotate() multiplies turn upon
    // turn.
    rotation_ = glm::normalize(q);
    changed();
}
void Transform::set_local_scale(Vec3 s) {
    scale_ = s;
    changed();
}

Vec3 Transform::lossy_scale() const {
    const SceneObject* parent = owner_.parent();
    // Multiplies per axis: a parent scale of (2, 1, 1) over a local (1, 3, 1) gives (2, 3, 1),
    // whatever the rotations between.
    return parent ? parent->transform().lossy_scale() * scale_ : scale_;
}

Mat4 Transform::local_matrix() const {
    // Read right to left: a point is scaled, then rotated, then moved. Another order would let the
    // scale or rotation alter the offset.
    return glm::translate(Mat4(1), position_) * glm::mat4_cast(rotation_) * glm::scale(Mat4(1), scale_);
}

Mat4 Transform::local_to_world() const {
    const SceneObject* parent = owner_.parent();
    return parent ? parent->transform().local_to_world() * local_matrix() : local_matrix();
}

Mat4 Transform::world_to_local() const {
    // Needs a nonzero scale on every axis up the chain, since a zero one leaves the matrix without
    // an inverse.
    return glm::inverse(local_to_world());
}

Vec3 Transform::position() const {
    const SceneObject* parent = owner_.parent();
    return parent ? Vec3(parent->transform().local_to_world() * Vec4(position_, 1)) : position_;
}

void Transform::set_position(Vec3 p) {
    const SceneObject* parent = owner_.parent();
    set_local_position(parent ? Vec3(parent->transform().world_to_local() * Vec4(p, 1)) : p);
}

Quat Transform::rotation() const {
    const SceneObject* parent = owner_.parent();
    return parent ? parent->transform().rotation() * rotation_ : rotation_;
}

void Transform::set_rotation(Quat q) {
    const SceneObject* parent = owner_.parent();
    // World rotation is parent * local, so the parent's inverse goes on the left to recover the
    // local part.
    set_local_rotation(parent ? glm::inverse(parent->transform().rotation()) * q : q);
}

void Transform::translate(Vec3 delta, Space space) {
    // In self space the delta is rotated but not scaled, so its length stays in world units.
    set_position(position() + (space == Space::self ? rotation() * delta : delta));
}

namespace {
// Spinners turn by the same angles frame after frame (often many at one rate), so the last
// conversion is kept: the same angles give the same quaternion without a sincos.
Quat turn_of(Vec3 euler_degrees) {
    thread_local Vec3 last_angles{0};
    thread_local Quat last_turn{1, 0, 0, 0};
    // The initial pair, zero angles and identity, is already a valid entry, so no separate
    // "filled" flag is needed.
    if (euler_degrees != last_angles) {
        last_angles = euler_degrees;
        last_turn = euler_to_quat(euler_degrees);
    }
    return last_turn;
}
}  // namespace

void Transform::rotate(Vec3 euler_degrees, Space space) {
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::self)
        set_local_rotation(rotation_ * turn_of(euler_degrees));
    else
        set_rotation(turn_of(euler_degrees) * rotation());
}

void Transform::look_at(Vec3 point, Vec3 up) {
    Vec3 dir = point - position();
    // A point almost at the object's position gives no direction, so the rotation is left alone.
    if (glm::length(dir) > 1e-6f) set_rotation(look_rotation(dir, up));
}

Vec3 Transform::transform_point(Vec3 local) const {
    return Vec3(local_to_world() * Vec4(local, 1));
}
Vec3 Transform::inverse_transform_point(Vec3 world) const {
    return Vec3(world_to_local() * Vec4(world, 1));
}

uint64_t Transform::world_version() const {
    const SceneObject* parent = owner_.parent();
    // While the chain of parents stays the same, each term can only grow, so a change at any level
    // raises the sum.
    return version_ + (parent ? parent->transform().world_version() : 0);
}

SceneObject::SceneObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

// Clearing in the body means the name, transform and parent link still exist while components and
// children are destroyed.
SceneObject::~SceneObject() {
    // Components before children, each freeing its handle.
    components_.clear();
    children_.clear();
}

void SceneObject::set_tag(std::string tag) {
    if (tag == tag_) return;
    // The new tag is in place before the engine is told, so the old one is kept aside to pass
    // along.
    std::string old = std::exchange(tag_, std::move(tag));
    engine_.tag_changed(*this, old);
}

void SceneObject::set_active(bool active) {
    if (active == active_self_) return;
    active_self_ = active;
    engine_.object_active_changed(*this);
}

void SceneObject::refresh_hierarchy_flag() {
    // Reads the parent's flag, so that must be current first; the recursion therefore runs from
    // the top down.
    active_in_hierarchy_ = active_self_ && (!parent_ || parent_->active_in_hierarchy_);
    for (auto& child : children_) child->refresh_hierarchy_flag();
}

void SceneObject::set_parent(SceneObject* parent, bool keep_world) {
    if (parent == parent_) return;
    // The walk starts at the new parent itself, so it also refuses making an object its own
    // parent.
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // World values depend on the current parent, so they must be read before the move. Scale is
    // not kept: under a parent of scale 2 the object doubles.
    Vec3 position = transform_.position();
    Quat rotation = transform_.rotation();
    engine_.reparent(*this, parent);
    if (keep_world) {
        transform_.set_position(position);
        transform_.set_rotation(rotation);
    }
    // Without keep_world no local setter runs, yet the world placement may differ under the new
    // parent, so the version is bumped here.
    transform_.changed();
}

// Looks at direct children only; with duplicate names the first one wins.
SceneObject* SceneObject::child(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Component* SceneObject::add_component(const TypeInfo& type) {
    if (!type.factory) {
        log_error(str("engine: ", type.name, " cannot be added to \"", path(), "\": it is abstract"));
        return nullptr;
    }
    std::unique_ptr<Component> c = type.factory();
    Component* raw = c.get();
    // The links are set before attaching because object(), transform(), engine() and type()
    // dereference them.
    raw->object_ = this;
    raw->type_ = &type;
    engine_.attach_component(*this, std::move(c));
    return raw;
}

Component* SceneObject::component_of_type(const TypeInfo& type) const {
    // Matches the exact registered type; get_component<T>() also accepts derived ones.
    for (auto& c : components_)
        if (c->type_ == &type) return c.get();
    return nullptr;
}

Component::~Component() = default;

Transform& Component::transform() const {
    return object_->transform();
}
Engine& Component::engine() const {
    return object_->engine();
}

void Component::set_enabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    engine().component_enabled_changed(*this);
}

namespace {
// Returns null unless the method exists and takes no arguments. A missing method is logged once
// per type and name, so a call repeated each frame does not flood the log; one with arguments is
// logged every time.
const MethodInfo* method_for_call(const Component& c, std::string_view method) {
    const MethodInfo* m = c.type().method(method);
    if (!m) {
        static std::set<std::string> warned;
        std::string key = c.type().name + "." + std::string(method);
        if (warned.insert(key).second)
            log_warning(str("time: ", c.type().name, " has no method \"", method, "\"; the call is ignored"));
    } else if (!m->arguments.empty()) {
        log_warning(str("time: ", c.type().name, ".", method, " takes arguments; it cannot be called later"));
        return nullptr;
    }
    return m;
}
}  // namespace

void Component::call_later(std::string_view method, double delay) {
    if (const MethodInfo* m = method_for_call(*this, method)) engine().scheduler().call(*this, *m, delay);
}

void Component::call_repeating(std::string_view method, double first, double interval) {
    // A negative interval is raised to 0 before it reaches the scheduler.
    if (const MethodInfo* m = method_for_call(*this, method))
        engine().scheduler().call(*this, *m, first, interval < 0 ? 0 : interval);
}

void Component::cancel_calls(std::string_view method) {
    // The name is passed on without a lookup, because an empty one is valid here.
    engine().scheduler().cancel(*this, method);
}

bool Component::call_pending(std::string_view method) const {
    return engine().scheduler().pending(*this, method);
}

uint64_t Component::start_sequence(Sequence sequence) {
    return engine().scheduler().start(*this, std::move(sequence));
}
void Component::stop_sequence(uint64_t id) {
    // The id alone selects the sequence, whereas stop_all_sequences() passes this component.
    engine().scheduler().stop(id);
}
void Component::stop_all_sequences() {
    engine().scheduler().stop_all(*this);
}

}  // namespace rf
