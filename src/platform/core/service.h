// Engine services (physics, input, audio, rendering, ...): created with the engine, stepped at
// fixed points of the frame. Register one with RF_SERVICE(Type, order) in its .cpp.
#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace rf {

class Engine;

class Service {
  public:
    explicit Service(Engine& engine) : engine_(engine) {}
    virtual ~Service() = default;
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Deliver platform events: input, ad-network callbacks, finished loads.
    virtual void begin_frame() {}
    // After the components' fixed steps; physics steps and reports contacts here.
    virtual void fixed_step(double /*dt*/) {}
    // After end-of-frame destruction.
    virtual void end_frame() {}
    // Cameras, then (around the components' GUI hooks) the GUI pass and widgets.
    virtual void render() {}
    virtual void begin_gui() {}
    // Before each component's on_gui: GUI state one hook leaves does not reach the next.
    virtual void before_gui_hook() {}
    virtual void end_gui() {}
    // A fresh app start in the same process (tests, the console's boot).
    virtual void app_reset() {}
    // True while something covers the game the way a phone pauses the app (a full-screen ad):
    // such frames advance real time only; no component runs and game time stands still.
    virtual bool holds_game() const { return false; }
    // Instead of begin_frame in a held frame: only what goes on under the cover (the ad networks;
    // input latched and dropped, so touches on the cover never reach the game).
    virtual void held_frame() {}

  protected:
    Engine& engine_;
};

// The frame phases a service may take part in; the engine calls each service only in the phases
// its type overrides, so an empty frame costs no calls into services that have nothing to do.
enum ServicePhase : unsigned {
    phase_begin_frame,
    phase_fixed_step,
    phase_end_frame,
    phase_render,
    phase_begin_gui,
    phase_before_gui_hook,
    phase_end_gui,
    phase_holds_game,
    phase_held_frame,
    phase_count
};

struct ServiceRegistration {
    std::type_index type;
    int order;
    std::function<std::unique_ptr<Service>(Engine&)> make;
    unsigned phases = ~0u;  // bit per ServicePhase
};
std::vector<ServiceRegistration>& service_registrations();

// The registration index of a service type, -1 when none is registered.
int service_slot(std::type_index type);
// Looked up once per type, so engine().service<S>() costs an index, not a search by type name.
template <class S>
int service_slot_of() {
    static const int slot = service_slot(typeid(S));
    return slot;
}

namespace detail {
// Decided from the type of &S::hook, as component hooks are: a type that does not declare the
// hook names the base class's member.
template <class S>
constexpr unsigned service_phases() {
    unsigned p = 0;
    const auto set = [&p](bool overridden, ServicePhase phase) {
        if (overridden) p |= 1u << phase;
    };
    using Hook = void (Service::*)();
    set(!std::is_same_v<decltype(&S::begin_frame), Hook>, phase_begin_frame);
    set(!std::is_same_v<decltype(&S::fixed_step), void (Service::*)(double)>, phase_fixed_step);
    set(!std::is_same_v<decltype(&S::end_frame), Hook>, phase_end_frame);
    set(!std::is_same_v<decltype(&S::render), Hook>, phase_render);
    set(!std::is_same_v<decltype(&S::begin_gui), Hook>, phase_begin_gui);
    set(!std::is_same_v<decltype(&S::before_gui_hook), Hook>, phase_before_gui_hook);
    set(!std::is_same_v<decltype(&S::end_gui), Hook>, phase_end_gui);
    set(!std::is_same_v<decltype(&S::holds_game), bool (Service::*)() const>, phase_holds_game);
    set(!std::is_same_v<decltype(&S::held_frame), Hook>, phase_held_frame);
    return p;
}
}  // namespace detail

template <class S>
bool register_service(int order) {
    service_registrations().push_back({typeid(S), order,
                                       [](Engine& e) { return std::unique_ptr<Service>(new S(e)); },
                                       detail::service_phases<S>()});
    return true;
}

#define RF_SERVICE(Type, order) \
    [[maybe_unused]] static const bool rf_service_##Type = ::rf::register_service<Type>(order);

}  // namespace rf
