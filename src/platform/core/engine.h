// The engine: owns the scene objects, the clock and deferred work, the services, and runs the frame.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/service.h"
#include "platform/core/time.h"

namespace rf {

struct EngineOptions {
    bool headless = true;
    std::string data_dir;     // preference store folder; empty: the per-user data folder
    std::string config_path;  // empty: config/game.json of the data root
    uint64_t seed = 1;
    int screen_width = 1280;
    int screen_height = 720;
    // Data files in use are reloaded when edited; always so in a debug build.
#ifdef NDEBUG
    bool watch = false;
#else
    bool watch = true;
#endif
};

class Engine {
  public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine (one at a time per process).
    static Engine& current();
    static Engine* current_or_null();

    const EngineOptions& options() const { return options_; }
    Clock& clock() { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    Random& random() { return random_; }

    // Objects. A new object is active, at the root unless a parent is given.
    SceneObject* create_object(std::string name, SceneObject* parent = nullptr);
    // Removes the object (with its children) or the component at the end of this frame's step,
    // or after `delay` seconds of game time.
    void destroy(SceneObject* object, double delay = 0);
    void destroy(Component* component, double delay = 0);
    // Removes at once; only safe outside hooks that iterate the same objects.
    void destroy_immediate(SceneObject* object);
    void destroy_immediate(Component* component);
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    // Keeps the root of `object` alive across scene loads.
    void keep_alive(SceneObject* object);
    bool kept_alive(const SceneObject* object) const;

    // Active objects only: a name, or names joined by '/' from a root.
    SceneObject* find(std::string_view name_or_path) const;
    // Any object, active or not, by path or bare name.
    SceneObject* find_any(std::string_view name_or_path) const;
    SceneObject* find_with_tag(std::string_view tag) const;
    std::vector<SceneObject*> find_all_with_tag(std::string_view tag) const;
    size_t count_with_tag(std::string_view tag) const;
    // Every object in scene order (depth first), visited until `visit` returns false.
    template <class F>
    void for_each_object(F&& visit) const {
        for (auto& root : roots_)
            if (!visit_tree(*root, visit)) return;
    }
    // The first component of a type: active objects first, in scene order.
    Component* find_component(const TypeInfo& type) const;
    template <class T>
    T* find_component() const {
        return static_cast<T*>(find_component(type_of<T>()));
    }

    // Copies an object tree with its components at a position and rotation; references inside
    // the copy are remapped to the copy, references outside are kept.
    SceneObject* spawn(const SceneObject& original, Vec3 position, Quat rotation,
                       SceneObject* parent = nullptr);

    // While a batch is open, creation hooks wait; closing it runs them in creation order.
    void begin_batch() { ++batch_depth_; }
    void end_batch();

    // One frame of `real_dt` seconds; while a service holds the game, only real time and the
    // services move.
    void step_frame(double real_dt);
    bool game_held() const;
    // Tells every live component the app quits, and asks the front end to stop.
    void quit();
    bool quit_requested() const { return quit_requested_; }
    // A fresh app start in this process: every object goes, class-level state is reset,
    // services reset; the preference store stays.
    void reset_app();

    // Runs `f` for every live component of an object, each inside the exception guard.
    template <class F>
    void notify(SceneObject& object, const char* hook, F&& f) {
        std::vector<Ref<Component>> targets;
        for (auto& c : object.components())
            if (c->active_and_enabled()) targets.emplace_back(c.get());
        for (auto& ref : targets)
            if (Component* c = ref.get()) guard(*c, hook, [&] { f(*c); });
    }
    // Runs `f`, logging one line naming the component and hook if it throws.
    template <class F>
    void guard(Component& component, const char* hook, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            report_failure(&component, hook, e.what());
        }
    }
    void report_failure(Component* component, std::string_view hook, std::string_view what);

    template <class S>
    S& service() {
        S* s = find_service<S>();
        if (!s) missing_service(typeid(S).name());
        return *s;
    }
    template <class S>
    S* find_service() {
        const int slot = service_slot_of<S>();
        return slot < 0 ? nullptr : static_cast<S*>(services_by_slot_[size_t(slot)]);
    }

    // Engine side, called by SceneObject and Component.
    void attach_component(SceneObject& object, std::unique_ptr<Component> component);
    void object_active_changed(SceneObject& object);
    void component_enabled_changed(Component& component);
    void tag_changed(SceneObject& object, const std::string& old_tag);
    void reparent(SceneObject& object, SceneObject* parent);

  private:
    template <class F>
    static bool visit_tree(SceneObject& o, F& visit) {
        if (!visit(o)) return false;
        for (auto& child : o.children())
            if (!visit_tree(*child, visit)) return false;
        return true;
    }
    [[noreturn]] void missing_service(const char* name);
    void awaken(Component& c);
    void refresh_live(Component& c);
    void step_held_frame(double real_dt);
    void run_starts();
    void run_hook(StepHook hook) {
        if (!step_lists_[hook].empty()) run_hook_list(hook);
    }
    void run_hook_list(StepHook hook);
    void flush_destroy_queue();
    void teardown(SceneObject& object);
    void teardown(Component& c);
    void unlink_step_slots(Component& c);
    void compact_step_lists();

    EngineOptions options_;
    Clock clock_;
    Scheduler scheduler_{clock_};
    Random random_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::unordered_map<std::string, std::vector<SceneObject*>> tags_;
    std::vector<Component*> step_lists_[hook_count];
    bool step_lists_dirty_ = false;
    std::vector<Ref<Component>> start_queue_;
    std::vector<Ref<Component>> batch_pending_;
    int batch_depth_ = 0;
    std::vector<Ref<SceneObject>> doomed_objects_;
    std::vector<Ref<Component>> doomed_components_;
    uint64_t next_serial_ = 1;
    bool quit_requested_ = false;
    std::unordered_map<std::string, uint64_t> failures_;
    std::vector<std::unique_ptr<Service>> services_;
    std::vector<Service*> services_by_slot_;     // by registration index
    std::vector<Service*> phases_[phase_count];  // in service order, those that take part
    Engine* previous_ = nullptr;
};

}  // namespace rf
