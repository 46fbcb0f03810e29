// Scene objects, their transforms and components, and the lifecycle hooks the engine calls.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace rf {

class Engine;
class SceneObject;
class Component;
class Collider;
class Sequence;
struct Contact;
struct TypeInfo;

enum class Space { self, world };

// Position, rotation and scale relative to the parent object (or the world for a root).
class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& object() const { return owner_; }

    Vec3 local_position() const { return position_; }
    void set_local_position(Vec3 p);
    Quat local_rotation() const { return rotation_; }
    void set_local_rotation(Quat q);
    // Degrees, each in [0, 360).
    Vec3 local_euler() const { return quat_to_euler(rotation_); }
    void set_local_euler(Vec3 degrees) { set_local_rotation(euler_to_quat(degrees)); }
    Vec3 local_scale() const { return scale_; }
    void set_local_scale(Vec3 s);
    // The authored scales multiplied up the parents: rotations never feed rounding noise into it.
    Vec3 lossy_scale() const;

    Vec3 position() const;
    void set_position(Vec3 p);
    Quat rotation() const;
    void set_rotation(Quat q);
    Vec3 euler() const { return quat_to_euler(rotation()); }
    void set_euler(Vec3 degrees) { set_rotation(euler_to_quat(degrees)); }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    // Moves by delta, along the object's own axes (self) or the world's.
    void translate(Vec3 delta, Space space = Space::self);
    // Turns by Euler angles about the object's own axes (self) or the world's.
    void rotate(Vec3 euler_degrees, Space space = Space::self);
    // Turns so that forward points at the world point, up as close to `up` as possible.
    void look_at(Vec3 point, Vec3 up = {0, 1, 0});

    Mat4 local_matrix() const;
    Mat4 local_to_world() const;
    Mat4 world_to_local() const;
    Vec3 transform_point(Vec3 local) const;
    Vec3 inverse_transform_point(Vec3 world) const;
    Vec3 transform_direction(Vec3 local) const { return rotation() * local; }
    Vec3 inverse_transform_direction(Vec3 world) const { return glm::inverse(rotation()) * world; }

    // Changes whenever this transform or any parent's changes.
    uint64_t world_version() const;

  private:
    friend class SceneObject;
    void changed() { ++version_; }

    SceneObject& owner_;
    Vec3 position_{0};
    Quat rotation_{1, 0, 0, 0};
    Vec3 scale_{1};
    uint64_t version_ = 1;
};

// Base of every behaviour. Hooks are empty by default; only components whose type overrides a
// per-frame hook are stepped.
class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;
    const TypeInfo& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Created, enabled and on an object active in the scene.
    bool active_and_enabled() const { return live_; }
    bool started() const { return started_; }

    virtual void on_create() {}
    virtual void on_enable() {}
    virtual void on_start() {}
    virtual void on_frame() {}
    virtual void on_late_frame() {}
    virtual void on_fixed_step() {}
    virtual void on_gui() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_trigger_begin(Collider&) {}
    virtual void on_trigger_stay(Collider&) {}
    virtual void on_trigger_end(Collider&) {}
    virtual void on_contact_begin(Contact&) {}
    virtual void on_quit() {}
    virtual void on_rect_resized() {}

    // Runs the registered method `method` once after `delay` seconds of game time.
    void call_later(std::string_view method, double delay);
    // Runs it first after `first` seconds, then every `interval` seconds of game time.
    void call_repeating(std::string_view method, double first, double interval);
    // Cancels the pending calls of one method, or all of them when `method` is empty.
    void cancel_calls(std::string_view method = {});
    bool call_pending(std::string_view method) const;

    // Starts a timed sequence; its first step runs at once. Returns an id for stop_sequence.
    uint64_t start_sequence(Sequence sequence);
    void stop_sequence(uint64_t id);
    void stop_all_sequences();

  private:
    friend class Engine;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;
    bool started_ = false;
    bool start_queued_ = false;
    bool destroying_ = false;
    bool held_ = false;  // created inside an open batch: hooks wait for its end
    int32_t step_slot_[4] = {-1, -1, -1, -1};
};

template <class T>
const TypeInfo& type_of();

class SceneObject final : public Object {
  public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject() override;

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag);

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    // Moves the object under `parent` (nullptr: to the root), keeping its world placement if asked.
    void set_parent(SceneObject* parent, bool keep_world = true);
    SceneObject* child(std::string_view name) const;
    SceneObject* root();
    // Names from the root, joined by '/'.
    std::string path() const;
    bool pending_destroy() const { return pending_destroy_; }

    Component* add_component(const TypeInfo& type);
    template <class T>
    T* add_component() {
        return static_cast<T*>(add_component(type_of<T>()));
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* component_of_type(const TypeInfo& type) const;

    template <class T>
    T* get_component() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Own first, then descendants depth first; inactive descendants only when asked.
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const {
        if (auto* t = get_component<T>()) return t;
        for (auto& child : children_) {
            if (!include_inactive && !child->active_self_) continue;
            if (auto* t = child->get_component_in_children<T>(include_inactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_components_in_children(bool include_inactive = false) const {
        std::vector<T*> out;
        collect_in_children(out, include_inactive);
        return out;
    }
    template <class T>
    T* get_component_in_parent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->get_component<T>()) return t;
        return nullptr;
    }

  private:
    friend class Engine;
    template <class T>
    void collect_in_children(std::vector<T*>& out, bool include_inactive) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : children_)
            if (include_inactive || child->active_self_) child->collect_in_children(out, include_inactive);
    }
    void refresh_hierarchy_flag();

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool pending_destroy_ = false;
    bool keep_alive_ = false;
    uint64_t serial_ = 0;
    Transform transform_{*this};
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace rf

#include "platform/core/reflect.h"
