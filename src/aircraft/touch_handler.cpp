// Touch dispatch for HUD code that prefers callbacks to polling.
#include "aircraft/touch_handler.h"

#include <algorithm>

#include "platform/render/render.h"
#include "platform/services/app_service.h"
#include "platform/services/input.h"

namespace rf {

TouchCallbacks::Token TouchCallbacks::subscribe(TTouches callback) {
    // Tokens count up from 1 and are not reused, so unsubscribing with an old token removes
    // nothing.
    entries_.emplace_back(next_, std::move(callback));
    return next_++;
}

void TouchCallbacks::unsubscribe(Token token) {
    std::erase_if(entries_, [&](const auto& e) { return e.first == token; });
}

void TouchCallbacks::operator()(int32_t fingerID, Vec2 touchPosition) const {
    // Calls go through a copy because a callback may change entries_, which would invalidate the
    // loop. A subscriber removed during the round is therefore still called in it, and one added
    // waits for the next.
    auto snapshot = entries_;
    for (auto& [token, callback] : snapshot)
        if (callback) callback(fingerID, touchPosition);
}

TouchHandler& TouchHandler::SharedHandler() {
    if (!handler) {
        // A static method has no component to ask for the engine, so the current one is used.
        Engine& engine = Engine::current();
        SceneObject* object = engine.create_object("TouchHandler");
        handler = object->add_component<TouchHandler>();
        engine.keep_alive(object);
    }
    return *handler;
}

bool TouchHandler::mouse_mode() const {
    // Without the flag, or on another platform, on_frame dispatches real touches instead.
    if (!stimulateMouseTouches) return false;
    PlatformKind kind = engine().service<App>().platform();
    return kind == PlatformKind::desktop_player || kind == PlatformKind::editor;
}

void TouchHandler::on_frame() {
    // The screen as it is now: a resized window moves the top edge that y is measured from.
    const Screen& screen = engine().service<Screen>();
    auto width = float(screen.width());
    auto height = float(screen.height());
    if (mouse_mode())
        dispatch_mouse(width, height);
    else
        dispatch_touches(height);
}

void TouchHandler::dispatch_touches(float height) {
    for (const Touch& touch : engine().service<Input>().touches()) {
        TouchCallbacks* list = nullptr;
        switch (touch.phase) {
            case TouchPhase::began:
                list = &onTouchesBegin;
                break;
            case TouchPhase::moved:
                list = &onTouchesMoved;
                break;
            case TouchPhase::stationary:
                list = &onTouchesStationary;
                break;
            case TouchPhase::ended:
                list = &onTouchesEnded;
                break;
            case TouchPhase::cancelled:
                list = &onTouchesCancelled;
                break;
        }
        // Flips y to count from the top: at height 1080, a touch at 1000 is reported at 80.
        if (list && !list->empty()) (*list)(touch.finger_id, {touch.position.x, height - touch.position.y});
    }
}

void TouchHandler::dispatch_mouse(float width, float height) {
    auto& input = engine().service<Input>();
    Vec2 mouse = input.mouse_position();
    Vec2 p(mouse.x, height - mouse.y);
    // Whether a down or up callback went out for the button.
    auto press_or_release = [&](int button) {
        // The button number serves as the finger id. A press is tested first, so if a release
        // falls in the same frame, only the press goes out, provided it has a subscriber.
        if (input.mouse_button_down(button) && !onTouchesBegin.empty()) {
            onTouchesBegin(button, p);
            return true;
        }
        if (input.mouse_button_up(button) && !onTouchesEnded.empty()) {
            onTouchesEnded(button, p);
            return true;
        }
        return false;
    };
    press_or_release(0);
    press_or_release(1);
    // A callback for button 2 ends the frame's dispatch; after buttons 0 and 1 a move can still
    // follow.
    if (press_or_release(2)) return;
    bool moved = input.axis("Mouse X") != 0 || input.axis("Mouse Y") != 0;
    bool outside = mouse.x < 0 || mouse.x > width || mouse.y < 0 || mouse.y > height;
    // Movement comes before leaving the screen, so cancelled goes out when the mouse rests outside
    // or nobody listens for moves, and repeats each frame that holds. Both use finger id -1, which
    // no button has.
    if (moved && !onTouchesMoved.empty())
        onTouchesMoved(-1, p);
    else if (outside && !onTouchesCancelled.empty())
        onTouchesCancelled(-1, p);
}

void TouchHandler::on_quit() {
    // Clears the shared handler's lists even if this is another instance, which releases whatever
    // the callbacks captured.
    if (TouchHandler* shared = handler.get()) {
        for (TouchCallbacks* list :
             {&shared->onTouchesBegin, &shared->onTouchesMoved, &shared->onTouchesCancelled,
              &shared->onTouchesEnded, &shared->onTouchesStationary})
            list->clear();
    }
    engine().destroy(&object());
}

void TouchHandler::bind(TypeBuilder<TouchHandler>& t) {
    RF_STATICS(t, stimulateMouseTouches, handler);
}

RF_COMPONENT(TouchHandler)

}  // namespace rf
