// Object ownership, the lifecycle dispatch and the frame loop.
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/check.h"

namespace rf {
namespace {
// Runs the life of scene objects and their components, from creation through per-frame hooks to
// removal. Attaching a component records it in the step list of each hook its type has and awakens
// it, or holds it until the open batch closes. A component going live is queued for on_start, and
// the step hooks skip it until that has run. Destruction is normally queued and flushed after the
// late hooks. Since hooks can destroy objects, passes over components hold weak Refs and look them
// up again, while step lists blank a slot in place and are compacted later.
Engine* g_current = nullptr;

// Indexed by StepHook, so the order must match that enum; the names end up in failure messages.
const char* const k_hook_names[hook_count] = {"on_frame", "on_late_frame", "on_fixed_step", "on_gui"};

void call_hook(Component& c, StepHook hook) {
    switch (hook) {
        case hook_frame:
            c.on_frame();
            break;
        case hook_late_frame:
            c.on_late_frame();
            break;
        case hook_fixed_step:
            c.on_fixed_step();
            break;
        case hook_gui:
            c.on_gui();
            break;
        case hook_count:
            break;
    }
}

template <class F>
void visit_subtree(SceneObject& o, F&& f) {
    f(o);
    for (auto& child : o.children()) visit_subtree(*child, f);
}

// Returns weak Refs gathered up front, so callers can run hooks that add, move or destroy objects
// without walking a changing tree.
std::vector<Ref<Component>> components_of_subtree(SceneObject& o) {
    std::vector<Ref<Component>> out;
    visit_subtree(o, [&](SceneObject& s) {
        for (auto& c : s.components()) out.emplace_back(c.get());
    });
    return out;
}
}  // namespace

std::vector<ServiceRegistration>& service_registrations() {
    static std::vector<ServiceRegistration> list;
    return list;
}

// Returns the index in the registration list, or -1 for an unregistered type, which find_service
// turns into null.
int service_slot(std::type_index type) {
    const auto& registrations = service_registrations();
    for (size_t i = 0; i < registrations.size(); ++i)
        if (registrations[i].type == type) return int(i);
    return -1;
}

Engine::Engine(EngineOptions options) : options_(std::move(options)), random_(options_.seed) {
    // The former current engine is remembered so that the destructor can put it back, along with
    // its clock.
    previous_ = g_current;
    g_current = this;
    Clock::make_current(&clock_);
    scheduler_.report = [this](Component* c, std::string_view what, std::string_view message) {
        report_failure(c, what, message);
    };
    const auto& registrations = service_registrations();
    // Sorts indices instead of the registrations, because a slot is a registration's index and
    // must not move. Orders 20, 10, 10 give the creation sequence 1, 2, 0; the stable sort keeps
    // equal orders in registration order.
    std::vector<size_t> by_order(registrations.size());
    for (size_t i = 0; i < by_order.size(); ++i) by_order[i] = i;
    std::stable_sort(by_order.begin(), by_order.end(),
                     [&](size_t a, size_t b) { return registrations[a].order < registrations[b].order; });
    services_by_slot_.assign(registrations.size(), nullptr);
    for (size_t i : by_order) {
        const ServiceRegistration& r = registrations[i];
        services_.push_back(r.make(*this));
        // Filled as each service is made, so the factory of a later service can already find the
        // earlier ones, while those not yet made read as null.
        services_by_slot_[i] = services_.back().get();
        for (unsigned p = 0; p < phase_count; ++p)
            if (r.phases & (1u << p)) phases_[p].push_back(services_.back().get());
    }
}

Engine::~Engine() {
    // Objects go before services, so their last hooks can still reach a service. The Refs are
    // needed because destroy_immediate edits roots_ and a hook may remove another root.
    std::vector<Ref<SceneObject>> all;
    for (auto& root : roots_) all.emplace_back(root.get());
    for (auto& ref : all)
        if (ref) destroy_immediate(ref.get());
    scheduler_.clear();
    while (!services_.empty()) services_.pop_back();
    g_current = previous_;
    Clock::make_current(previous_ ? &previous_->clock_ : nullptr);
}

Engine& Engine::current() {
    RF_CHECK(g_current, "no engine is running");
    return *g_current;
}
Engine* Engine::current_or_null() {
    return g_current;
}

void Engine::missing_service(const char* name) {
    log_error(str("engine: no service of type ", name, " is registered"));
    std::abort();
}

SceneObject* Engine::create_object(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = object.get();
    raw->serial_ = next_serial_++;
    raw->parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(object));
    else
        roots_.push_back(std::move(object));
    raw->refresh_hierarchy_flag();
    // Tag lists hold plain pointers, so an object must leave its list before it dies; teardown
    // does that.
    tags_[raw->tag_].push_back(raw);
    return raw;
}

void Engine::attach_component(SceneObject& object, std::unique_ptr<Component> component) {
    Component* c = component.get();
    object.components_.push_back(std::move(component));
    for (int h = 0; h < hook_count; ++h) {
        if (!c->type_->steps[h]) continue;
        // Remembers the position so that unlinking needs no search: with two entries already in
        // the list, this component gets slot 2. It is listed even while inactive, and
        // run_hook_list filters it out.
        c->step_slot_[h] = int32_t(step_lists_[h].size());
        step_lists_[h].push_back(c);
    }
    if (batch_depth_ > 0) {
        c->held_ = true;
        batch_pending_.emplace_back(c);
    } else {
        awaken(*c);
    }
}

void Engine::end_batch() {
    RF_CHECK(batch_depth_ > 0, "end_batch without begin_batch");
    // Batches nest: closing an inner one only lowers the depth, and the outermost close runs the
    // hooks.
    if (--batch_depth_ > 0) return;
    // Moved out first, so a batch opened by one of the hooks below collects into an empty list.
    auto pending = std::move(batch_pending_);
    batch_pending_.clear();
    // Every hold is lifted before the first on_create runs, so a hook that activates or enables
    // another component of the batch takes effect at once. The second pass then skips whatever was
    // already created.
    for (auto& ref : pending)
        if (Component* c = ref.get()) c->held_ = false;
    for (auto& ref : pending)
        if (Component* c = ref.get()) awaken(*c);
}

// Runs on_create at most once, and not before the object is active in the hierarchy. The enabled
// flag is not consulted: a disabled component on an active object still gets on_create, and only
// on_enable waits. created_ is set before the hook so that a nested call returns early.
void Engine::awaken(Component& c) {
    if (c.created_ || c.destroying_ || c.held_ || !c.object_->active_in_hierarchy_) return;
    c.created_ = true;
    guard(c, "on_create", [&] { c.on_create(); });
    refresh_live(c);
}

// Compares the wanted state with live_ and calls a hook only on a change, so callers may invoke it
// freely. live_ is updated before the hook, so a component that disables itself in on_enable gets
// its on_disable from the nested call.
void Engine::refresh_live(Component& c) {
    bool live = c.created_ && c.enabled_ && !c.destroying_ && c.object_->active_in_hierarchy_;
    if (live == c.live_) return;
    c.live_ = live;
    if (live) {
        // on_start is queued once in a component's life; start_queued_ prevents a second entry
        // when it is switched off and on before the queue runs.
        if (!c.started_ && !c.start_queued_) {
            c.start_queued_ = true;
            start_queue_.emplace_back(&c);
        }
        guard(c, "on_enable", [&] { c.on_enable(); });
    } else {
        guard(c, "on_disable", [&] { c.on_disable(); });
    }
}

void Engine::object_active_changed(SceneObject& object) {
    object.refresh_hierarchy_flag();
    for (auto& ref : components_of_subtree(object)) {
        Component* c = ref.get();
        // Held components are left to end_batch, which awakens them against the state the object
        // has by then.
        if (!c || c->held_) continue;
        bool was_live = c->live_;
        if (!c->created_)
            awaken(*c);
        else
            refresh_live(*c);
        // Deactivating an object ends its components' sequences.
        if (was_live && !c->object_->active_in_hierarchy_) scheduler_.stop_all(*c);
    }
}

void Engine::component_enabled_changed(Component& c) {
    if (c.held_) return;
    if (!c.created_)
        awaken(c);
    else
        refresh_live(c);
}

// Expects tag_ to hold the new tag already, which is why the old one is passed in.
void Engine::tag_changed(SceneObject& object, const std::string& old_tag) {
    auto& old_list = tags_[old_tag];
    std::erase(old_list, &object);
    tags_[object.tag_].push_back(&object);
}

void Engine::reparent(SceneObject& object, SceneObject* parent) {
    auto& from = object.parent_ ? object.parent_->children_ : roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &object; });
    RF_CHECK(it != from.end(), "\"", object.name(), "\" is not among its parent's children");
    // Ownership is taken out before the erase, which would otherwise destroy the object.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    from.erase(it);
    object.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(std::move(owned));
    // The new parent may differ in active state, so the flags are refreshed and the components of
    // the subtree enabled or disabled to match.
    object_active_changed(object);
}

void Engine::keep_alive(SceneObject* object) {
    if (object) object->root()->keep_alive_ = true;
}

// Only the root carries the flag, as set by keep_alive, so the climb makes the answer the same for
// the whole tree. The object must not be null.
bool Engine::kept_alive(const SceneObject* object) const {
    while (object->parent_) object = object->parent_;
    return object->keep_alive_;
}

namespace {
// The parts are views into the caller's text. The <= lets a trailing slash yield an empty last
// part: "a/" gives "a" and "", while "a/b" gives "a" and "b".
std::vector<std::string_view> split_path(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

SceneObject* find_in(const std::vector<std::unique_ptr<SceneObject>>& roots, std::string_view path,
                     bool active_only) {
    auto usable = [&](const SceneObject& o) { return !active_only || o.active_in_hierarchy(); };
    if (path.find('/') != std::string_view::npos) {
        auto parts = split_path(path);
        const std::vector<std::unique_ptr<SceneObject>>* level = &roots;
        SceneObject* found = nullptr;
        // Each level keeps its first usable match and does not go back: with two roots named "A",
        // "A/B" looks for "B" only under the first usable one.
        for (auto part : parts) {
            found = nullptr;
            for (auto& o : *level)
                if (o->name() == part && usable(*o)) {
                    found = o.get();
                    break;
                }
            if (!found) return nullptr;
            level = &found->children();
        }
        return found;
    }
    SceneObject* found = nullptr;
    // A std::function because the lambda has to call itself; returning true stops the depth-first
    // search.
    std::function<bool(SceneObject&)> visit = [&](SceneObject& o) {
        if (o.name() == path && usable(o)) {
            found = &o;
            return true;
        }
        for (auto& child : o.children())
            if (visit(*child)) return true;
        return false;
    };
    for (auto& root : roots)
        if (visit(*root)) break;
    return found;
}
}  // namespace

SceneObject* Engine::find(std::string_view name_or_path) const {
    return find_in(roots_, name_or_path, true);
}
SceneObject* Engine::find_any(std::string_view name_or_path) const {
    return find_in(roots_, name_or_path, false);
}

SceneObject* Engine::find_with_tag(std::string_view tag) const {
    auto it = tags_.find(std::string(tag));
    if (it == tags_.end()) return nullptr;
    // The list is in the order in which objects received the tag, not in scene order.
    for (SceneObject* o : it->second)
        if (o->active_in_hierarchy_) return o;
    return nullptr;
}

std::vector<SceneObject*> Engine::find_all_with_tag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    auto it = tags_.find(std::string(tag));
    if (it == tags_.end()) return out;
    for (SceneObject* o : it->second)
        if (o->active_in_hierarchy_) out.push_back(o);
    return out;
}

size_t Engine::count_with_tag(std::string_view tag) const {
    auto it = tags_.find(std::string(tag));
    if (it == tags_.end()) return 0;
    return size_t(std::count_if(it->second.begin(), it->second.end(),
                                [](const SceneObject* o) { return o->active_in_hierarchy_; }));
}

Component* Engine::find_component(const TypeInfo& type) const {
    // The second pass runs only if no active object has the component. The visitor returns false
    // to stop as soon as one is found.
    for (bool active_only : {true, false}) {
        Component* found = nullptr;
        for_each_object([&](SceneObject& o) {
            if (active_only && !o.active_in_hierarchy()) return true;
            found = o.component_of_type(type);
            return found == nullptr;
        });
        if (found) return found;
    }
    return nullptr;
}

void Engine::destroy(SceneObject* object, double delay) {
    if (!object) return;
    if (delay > 0) {
        // The call holds a weak Ref, so if the object is gone when the delay ends, destroy
        // receives null and does nothing.
        scheduler_.call(
            nullptr, [this, ref = Ref<SceneObject>(object)] { destroy(ref.get()); }, delay);
        return;
    }
    if (object->pending_destroy_) return;
    object->pending_destroy_ = true;
    doomed_objects_.emplace_back(object);
}

void Engine::destroy(Component* component, double delay) {
    if (!component) return;
    if (delay > 0) {
        scheduler_.call(
            nullptr, [this, ref = Ref<Component>(component)] { destroy(ref.get()); }, delay);
        return;
    }
    // Queuing a component twice is harmless: after the first removal the second Ref yields null,
    // which destroy_immediate ignores.
    doomed_components_.emplace_back(component);
}

// Hooks are paired: on_disable runs only for a live component, on_destroy only if on_create was
// called. destroying_ stops a repeated teardown and keeps awaken and refresh_live from bringing
// the component back.
void Engine::teardown(Component& c) {
    if (c.destroying_) return;
    bool was_created = c.created_;
    if (c.live_) {
        c.live_ = false;
        guard(c, "on_disable", [&] { c.on_disable(); });
    }
    c.destroying_ = true;
    if (was_created) guard(c, "on_destroy", [&] { c.on_destroy(); });
    scheduler_.forget(c);
    unlink_step_slots(c);
}

void Engine::teardown(SceneObject& object) {
    auto components = components_of_subtree(object);
    // The whole subtree is disabled before the first on_destroy, so no on_destroy runs while a
    // component from the snapshot is still live. Clearing live_ keeps the teardown below from
    // calling on_disable again.
    for (auto& ref : components)
        if (Component* c = ref.get(); c && c->live_) {
            c->live_ = false;
            guard(*c, "on_disable", [&] { c->on_disable(); });
        }
    for (auto& ref : components)
        if (Component* c = ref.get()) teardown(*c);
    visit_subtree(object, [&](SceneObject& o) {
        o.pending_destroy_ = true;
        std::erase(tags_[o.tag_], &o);
    });
}

void Engine::destroy_immediate(SceneObject* object) {
    if (!object) return;
    Ref<SceneObject> ref(object);
    teardown(*object);
    if (!ref) return;  // a hook removed it already
    auto& owner = object->parent_ ? object->parent_->children_ : roots_;
    auto it = std::find_if(owner.begin(), owner.end(), [&](auto& p) { return p.get() == object; });
    if (it != owner.end()) {
        // The object is moved out and its entry erased first, so its destructor runs when the
        // owning list no longer contains it.
        std::unique_ptr<SceneObject> doomed = std::move(*it);
        owner.erase(it);
    }
}

void Engine::destroy_immediate(Component* component) {
    if (!component) return;
    Ref<Component> ref(component);
    teardown(*component);
    if (!ref) return;
    auto& list = component->object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == component; });
    if (it != list.end()) {
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
    }
}

void Engine::unlink_step_slots(Component& c) {
    for (int h = 0; h < hook_count; ++h) {
        if (c.step_slot_[h] < 0) continue;
        // Blanked instead of erased, because run_hook_list may be walking this list and other
        // components store their positions in it.
        step_lists_[h][size_t(c.step_slot_[h])] = nullptr;
        c.step_slot_[h] = -1;
        step_lists_dirty_ = true;
    }
}

// Closes the gaps and renumbers: {A, null, B} becomes {A, B} and B's slot goes from 2 to 1. It
// must not run during a pass over a step list, since entries would shift under the index.
void Engine::compact_step_lists() {
    for (int h = 0; h < hook_count; ++h) {
        auto& list = step_lists_[h];
        size_t out = 0;
        for (Component* c : list) {
            if (!c) continue;
            c->step_slot_[h] = int32_t(out);
            list[out++] = c;
        }
        list.resize(out);
    }
    step_lists_dirty_ = false;
}

void Engine::flush_destroy_queue() {
    // Repeats until both queues are empty, because on_disable and on_destroy may queue more. Each
    // round works on moved-out lists, so those additions do not disturb the loop.
    while (!doomed_objects_.empty() || !doomed_components_.empty()) {
        auto components = std::move(doomed_components_);
        doomed_components_.clear();
        for (auto& ref : components) destroy_immediate(ref.get());
        auto objects = std::move(doomed_objects_);
        doomed_objects_.clear();
        for (auto& ref : objects) destroy_immediate(ref.get());
    }
    if (step_lists_dirty_) compact_step_lists();
}

void Engine::run_starts() {
    // Components that go live during an on_start land in the emptied queue and start on a later
    // frame.
    auto queue = std::move(start_queue_);
    start_queue_.clear();
    for (auto& ref : queue) {
        Component* c = ref.get();
        if (!c) continue;
        c->start_queued_ = false;
        // One disabled before its start is dropped here; start_queued_ is already cleared, so
        // refresh_live queues it again when it next goes live.
        if (!c->live_ || c->started_) continue;
        c->started_ = true;
        guard(*c, "on_start", [&] { c->on_start(); });
    }
}

void Engine::run_hook_list(StepHook hook) {
    auto& list = step_lists_[hook];
    const size_t n = list.size();  // components added during the pass start next frame anyway
    // Goes by index and reads the slot afresh each time, since a hook may append to the list and
    // reallocate it, or blank an entry.
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || !c->live_) continue;
        if (hook == hook_gui)
            for (Service* s : phases_[phase_before_gui_hook]) s->before_gui_hook();
        guard(*c, k_hook_names[hook], [&] { call_hook(*c, hook); });
    }
}

bool Engine::game_held() const {
    for (Service* s : phases_[phase_holds_game])
        if (s->holds_game()) return true;
    return false;
}

// Component step hooks, starts, scheduled work and queued destruction all wait until a frame that
// is not held; only the services listed here are called.
void Engine::step_held_frame(double real_dt) {
    clock_.begin_held_frame(real_dt);
    for (Service* s : phases_[phase_held_frame]) s->held_frame();
    for (Service* s : phases_[phase_render]) s->render();
    for (Service* s : phases_[phase_begin_gui]) s->begin_gui();
    for (Service* s : phases_[phase_end_gui]) s->end_gui();
}

void Engine::step_frame(double real_dt) {
    Clock::make_current(&clock_);
    if (game_held()) return step_held_frame(real_dt);
    clock_.begin_frame(real_dt);
    for (Service* s : phases_[phase_begin_frame]) s->begin_frame();
    // Most frames start and destroy nothing: those cost no call.
    if (!start_queue_.empty()) run_starts();
    // May run several times or not at all in one frame, as the clock decides; components step
    // before the services.
    while (clock_.next_fixed_step()) {
        run_hook(hook_fixed_step);
        for (Service* s : phases_[phase_fixed_step]) s->fixed_step(Clock::fixed_delta_time);
    }
    clock_.end_fixed_steps();
    run_hook(hook_frame);
    scheduler_.flush();
    run_hook(hook_late_frame);
    // The dirty flag counts too: destroy_immediate blanks step slots without queuing anything, and
    // the lists need compacting here, between passes.
    if (!doomed_objects_.empty() || !doomed_components_.empty() || step_lists_dirty_) flush_destroy_queue();
    for (Service* s : phases_[phase_end_frame]) s->end_frame();
    for (Service* s : phases_[phase_render]) s->render();
    for (Service* s : phases_[phase_begin_gui]) s->begin_gui();
    run_hook(hook_gui);
    for (Service* s : phases_[phase_end_gui]) s->end_gui();
}

void Engine::quit() {
    // Collected before the first on_quit, so hooks may change the scene. quit_requested_ is set
    // only after they have all run.
    std::vector<Ref<Component>> live;
    for_each_object([&](SceneObject& o) {
        for (auto& c : o.components())
            if (c->live_) live.emplace_back(c.get());
        return true;
    });
    for (auto& ref : live)
        if (Component* c = ref.get()) guard(*c, "on_quit", [&] { c->on_quit(); });
    quit_requested_ = true;
}

void Engine::reset_app() {
    std::vector<Ref<SceneObject>> all;
    for (auto& root : roots_) all.emplace_back(root.get());
    for (auto& ref : all)
        if (ref) destroy_immediate(ref.get());
    // Cleared after the objects are gone, because their last hooks may have queued more work.
    doomed_objects_.clear();
    doomed_components_.clear();
    start_queue_.clear();
    compact_step_lists();
    scheduler_.clear();
    TypeRegistry::instance().reset_app_state();
    for (auto& s : services_) s->app_reset();
    clock_.reset();
    // Reseeding with the configured seed makes the random sequence start over. The services
    // themselves are kept and only told to reset.
    random_.seed(options_.seed);
    quit_requested_ = false;
    failures_.clear();
}

// The component is null for failures that belong to none, such as a delayed destroy, which is
// scheduled without an owner.
void Engine::report_failure(Component* component, std::string_view hook, std::string_view what) {
    if (component)
        log_error(str("engine: ", component->type().name, " on \"", component->object().path(),
                      "\" failed in ", hook, ": ", what));
    else
        log_error(str("engine: ", hook, " failed: ", what));
}

}  // namespace rf
