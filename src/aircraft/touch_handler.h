// Shared touch dispatch: turns the platform's touches (or, on desktop, the mouse) into five
// callback lists, with positions measured from the top-left corner of the screen.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/engine.h"

namespace rf {

// (fingerID, touchPosition in pixels from the top-left corner, y down).
using TTouches = std::function<void(int32_t fingerID, Vec2 touchPosition)>;

// Subscribers called in the order they subscribed.
class TouchCallbacks {
  public:
    using Token = uint64_t;
    Token subscribe(TTouches callback);
    void unsubscribe(Token token);
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }
    // A subscriber may unsubscribe (itself or others) while being called.
    void operator()(int32_t fingerID, Vec2 touchPosition) const;

  private:
    std::vector<std::pair<Token, TTouches>> entries_;
    Token next_ = 1;
};

class TouchHandler : public Component {
  public:
    // On desktop platforms, stand in the mouse for touches.
    static inline bool stimulateMouseTouches = false;
    static inline Ref<TouchHandler> handler;

    // The shared handler; created, kept alive across scenes and remembered when there is none.
    static TouchHandler& SharedHandler();

    TouchCallbacks onTouchesBegin;
    TouchCallbacks onTouchesMoved;
    TouchCallbacks onTouchesCancelled;
    TouchCallbacks onTouchesEnded;
    TouchCallbacks onTouchesStationary;

    void on_frame() override;
    void on_quit() override;
    static void bind(TypeBuilder<TouchHandler>& t);

  private:
    bool mouse_mode() const;
    void dispatch_touches(float height);
    void dispatch_mouse(float width, float height);
};

}  // namespace rf
