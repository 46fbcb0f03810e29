// Engine services (physics, input, audio, rendering, ...): created with the engine, stepped at
// fixed points of the frame. Register one with RF_SERVICE(Type, order) in its .cpp.
#pragma once
#include <functional>
#include <memory>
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

struct ServiceRegistration {
    std::type_index type;
    int order;
    std::function<std::unique_ptr<Service>(Engine&)> make;
};
std::vector<ServiceRegistration>& service_registrations();

template <class S>
bool register_service(int order) {
    service_registrations().push_back(
        {typeid(S), order, [](Engine& e) { return std::unique_ptr<Service>(new S(e)); }});
    return true;
}

#define RF_SERVICE(Type, order) \
    [[maybe_unused]] static const bool rf_service_##Type = ::rf::register_service<Type>(order);

}  // namespace rf
