// The three ad networks' client libraries as the game's adapters use them (Google mobile ads,
// Facebook Audience Network, a video-ad network), and the networks behind them: simulated (loads
// answer after a latency, fill is drawn, shown ads end by themselves) or scripted (nothing happens
// until the console's `ads` command delivers an event). Library events reach the game on the main
// thread at a frame start. While a full-screen ad shows, the game is held: no component runs.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace rf {

class AdNetworks;
class Component;
enum class AdSignal : int;
class SceneObject;

enum class AdNetwork { google, facebook, video };
enum class AdKind { banner, interstitial, rewarded };

// Handlers subscribed to one library event, called in subscription order.
template <class... A>
class AdEvent {
  public:
    void subscribe(std::function<void(A...)> handler) { handlers_.push_back(std::move(handler)); }
    void operator()(const A&... args) const {
        auto handlers = handlers_;  // a handler may subscribe more
        for (auto& h : handlers) h(args...);
    }

  private:
    std::vector<std::function<void(A...)>> handlers_;
};

// Runs `f` for `component`, logging a failure as the engine does for its hooks.
void guard_ad_callback(Component& component, const std::function<void()>& f);

// One banner view, interstitial or rewarded ad as the network sees it.
class AdUnit : public std::enable_shared_from_this<AdUnit> {
  public:
    // A unit that needs registration delivers callbacks only while its registered object lives.
    AdUnit(AdNetworks& networks, AdNetwork network, AdKind kind, std::string ad_id,
           bool needs_registration = false);
    virtual ~AdUnit() = default;
    AdUnit(const AdUnit&) = delete;
    AdUnit& operator=(const AdUnit&) = delete;

    AdNetwork network() const { return network_; }
    AdKind kind() const { return kind_; }
    const std::string& ad_id() const { return ad_id_; }
    bool loading() const { return loading_; }
    bool loaded() const { return loaded_; }
    // A full-screen ad on screen, or a banner drawn on screen.
    bool showing() const { return showing_; }
    bool destroyed() const { return destroyed_; }

  protected:
    void start_load();
    void start_show();
    void destroy_unit();
    void register_with(SceneObject& owner);

  private:
    friend class AdNetworks;
    AdNetworks& networks_;
    AdNetwork network_;
    AdKind kind_;
    std::string ad_id_;
    bool loading_ = false, loaded_ = false, showing_ = false, destroyed_ = false;
    uint64_t load_serial_ = 0;  // a newer load makes the answer to an older one moot
    uint64_t show_serial_ = 0;
    Ref<SceneObject> registered_;  // Facebook: callbacks go through this object
    bool needs_registration_ = false;
};

// A callback that runs `fn` on the `target` component while it lives (inside the engine's guard,
// like any hook), and does nothing after.
template <class T, class... A>
auto while_alive(T* target, void (T::*fn)(A...)) {
    return [ref = Ref<T>(target), fn](const std::decay_t<A>&... args) {
        if (T* t = ref.get()) guard_ad_callback(*t, [&] { (t->*fn)(args...); });
    };
}

}  // namespace rf
