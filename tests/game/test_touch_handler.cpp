// The shared touch handler: touch and mouse dispatch into its five callback lists.
#include "aircraft/touch_handler.h"
#include "game_fixture.h"
#include "platform/render/render.h"

namespace rf {
namespace {

// One callback as the recorder saw it. The defaulted equality lets a test compare a whole frame's
// calls at once, so a wrong list, id, position or order fails it, and so does an extra call.
struct Call {
    std::string list;
    int32_t id;
    Vec2 position;
    bool operator==(const Call&) const = default;
};
// Lets a failed comparison print its calls in readable form.
std::ostream& operator<<(std::ostream& out, const Call& c) {
    return out << c.list << "(" << c.id << ", " << c.position.x << ", " << c.position.y << ")";
}

// Fixes the screen at 600 by 800, which the expected numbers rest on: input y counts from the
// bottom edge and reported y from the top, so a y of 50 comes back as 750.
struct TouchDispatch : test::GameTest {
    std::vector<Call> calls;
    TouchDispatch() { restart({.screen_width = 600, .screen_height = 800}); }

    // Hooks one recorder onto each of the five lists, so every callback ends up in `calls` under
    // its list's name. Call it once per test, since a second call would record everything twice.
    TouchHandler& subscribed() {
        TouchHandler& h = TouchHandler::SharedHandler();
        const std::pair<TouchCallbacks*, const char*> lists[] = {{&h.onTouchesBegin, "begin"},
                                                                 {&h.onTouchesMoved, "moved"},
                                                                 {&h.onTouchesStationary, "stationary"},
                                                                 {&h.onTouchesEnded, "ended"},
                                                                 {&h.onTouchesCancelled, "cancelled"}};
        // Each recorder keeps its own copy of the name and reaches `calls` through the fixture.
        for (auto [list, name] : lists)
            list->subscribe([this, name = std::string(name)](int32_t id, Vec2 p) {
                calls.push_back({name, id, p});
            });
        return h;
    }
    // Both settings are needed before the mouse is turned into callbacks; the two tests that make
    // only one of them expect silence.
    void desktop_mouse_mode() {
        engine().service<App>().set_platform(PlatformKind::desktop_player);
        TouchHandler::stimulateMouseTouches = true;
    }
    // Clears the record before stepping, so the result holds the calls of this one frame. Calling
    // it and ignoring the result discards the events of a setup step.
    std::vector<Call> frame() {
        calls.clear();
        run(1.0 / 60);
        return calls;
    }
};

TEST_F(TouchDispatch, SharedHandlerIsCreatedOnceKeptAliveAndRecreatedWhenGone) {
    TouchHandler& first = TouchHandler::SharedHandler();
    EXPECT_EQ(&TouchHandler::SharedHandler(), &first);
    EXPECT_EQ(first.object().name(), "TouchHandler");
    load("aircraft.json");
    EXPECT_EQ(TouchHandler::handler.get(), &first) << "survives a scene load";
    // `first` dangles from here on, so the rest of the test works with `second`.
    engine().destroy_immediate(&first.object());
    TouchHandler& second = TouchHandler::SharedHandler();
    EXPECT_TRUE(engine().kept_alive(&second.object()));
    EXPECT_EQ(engine().find_all_with_tag("Untagged").size(), 3u) << "two scene objects and one handler";
}

TEST_F(TouchDispatch, PositionsAreMeasuredFromTheTopEdge) {
    subscribed();
    input().touch(4, TouchPhase::began, {100, 50});
    // 800 - 50 = 750, while x passes through unchanged.
    EXPECT_EQ(frame(), (std::vector<Call>{{"begin", 4, {100, 750}}}));
}

TEST_F(TouchDispatch, EachPhaseReachesItsListInThePlatformsOrder) {
    subscribed();
    input().touch(1, TouchPhase::began, {10, 10});
    input().touch(2, TouchPhase::began, {20, 20});
    // Uses up both begins, so that the next frame sees two fingers already down.
    frame();
    input().touch(2, TouchPhase::moved, {25, 20});
    // Finger 1 got no new input and is reported as stationary. The calls follow the order of the
    // touches, not list by list.
    EXPECT_EQ(frame(), (std::vector<Call>{{"stationary", 1, {10, 790}}, {"moved", 2, {25, 780}}}));
    input().touch(1, TouchPhase::ended, {10, 10});
    input().touch(2, TouchPhase::cancelled, {25, 20});
    EXPECT_EQ(frame(), (std::vector<Call>{{"ended", 1, {10, 790}}, {"cancelled", 2, {25, 780}}}));
    // Ended and cancelled touches are gone by the next frame and don't linger as stationary.
    EXPECT_TRUE(frame().empty());
}

TEST_F(TouchDispatch, SubscribersRunInOrderAndCanLeave) {
    TouchHandler& h = TouchHandler::SharedHandler();
    std::vector<int> order;
    auto first = h.onTouchesBegin.subscribe([&](int32_t, Vec2) { order.push_back(1); });
    h.onTouchesBegin.subscribe([&](int32_t, Vec2) { order.push_back(2); });
    input().touch(0, TouchPhase::began, {1, 1});
    frame();
    h.onTouchesBegin.unsubscribe(first);
    // Lifting finger 0 adds nothing to `order`, because only the begin list has subscribers here.
    input().touch(0, TouchPhase::ended, {1, 1});
    input().touch(5, TouchPhase::began, {1, 1});
    frame();
    // The first touch ran both subscribers, giving 1 and 2; the second came after the first
    // subscriber had left and added only the last 2.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
}

TEST_F(TouchDispatch, APhaseWithoutSubscribersIsSkipped) {
    TouchHandler& h = TouchHandler::SharedHandler();
    int ended = 0;
    h.onTouchesEnded.subscribe([&](int32_t, Vec2) { ++ended; });
    // Capture starts before the begin that has no subscriber, so a message logged while skipping
    // it would be caught.
    LogCapture log;
    input().touch(3, TouchPhase::began, {5, 5});
    frame();
    input().touch(3, TouchPhase::ended, {5, 5});
    frame();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(TouchDispatch, OnAPhoneTheMouseStandsInForNothing) {
    subscribed();
    TouchHandler::stimulateMouseTouches = true;
    // The platform stays as the fixture sets it up, so the switch alone must not make the mouse
    // count.
    input().mouse_button(0, true, {30, 40});
    EXPECT_TRUE(frame().empty());
    input().touch(0, TouchPhase::began, {30, 40});
    EXPECT_EQ(frame(), (std::vector<Call>{{"begin", 0, {30, 760}}}));
}

TEST_F(TouchDispatch, OnDesktopWithoutTheSwitchTouchesStillRule) {
    subscribed();
    engine().service<App>().set_platform(PlatformKind::desktop_player);
    input().mouse_button(0, true, {30, 40});
    EXPECT_TRUE(frame().empty());
}

TEST_F(TouchDispatch, MouseButtonsGoDownAndUpWithTheirNumbers) {
    subscribed();
    desktop_mouse_mode();
    input().mouse_move({30, 40});
    // Lets the move pass in a frame of its own, so that the next one reports the press alone.
    frame();
    input().mouse_button(1, true, {30, 40});
    EXPECT_EQ(frame(), (std::vector<Call>{{"begin", 1, {30, 760}}}));
    input().mouse_button(1, false, {30, 40});
    input().mouse_button(2, true, {30, 40});
    // A release and a press in the same frame are both reported, each with its own button number
    // as the id.
    EXPECT_EQ(frame(), (std::vector<Call>{{"ended", 1, {30, 760}}, {"begin", 2, {30, 760}}}));
}

TEST_F(TouchDispatch, MovingWithButtonZeroHeldReportsOnlyAMoveWithIdMinusOne) {
    subscribed();
    desktop_mouse_mode();
    input().mouse_button(0, true, {30, 40});
    frame();
    input().mouse_move({60, 80});
    // The held button adds no call of its own; the move carries -1 instead of a button number.
    EXPECT_EQ(frame(), (std::vector<Call>{{"moved", -1, {60, 720}}}));
    // Unlike a resting finger, a resting mouse doesn't reach the stationary list.
    EXPECT_TRUE(frame().empty()) << "held still";
    input().mouse_button(0, false, {60, 80});
    EXPECT_EQ(frame(), (std::vector<Call>{{"ended", 0, {60, 720}}}));
}

TEST_F(TouchDispatch, AMouseOutsideTheScreenCancelsWithIdMinusOne) {
    subscribed();
    desktop_mouse_mode();
    input().mouse_move({-5, 100});
    frame();  // the move itself is reported as a move
    // With no new input, the mouse lying left of the screen is enough for a cancel; its x is
    // passed on unclamped.
    EXPECT_EQ(frame(), (std::vector<Call>{{"cancelled", -1, {-5, 700}}}));
    input().mouse_move({650, 100});
    frame();
    EXPECT_EQ(frame().size(), 1u);
    // The top right corner exactly: x equal to the width and y equal to the height still count as
    // inside.
    input().mouse_move({600, 800});
    frame();
    EXPECT_TRUE(frame().empty()) << "the edges are inside";
}

TEST_F(TouchDispatch, AResizedScreenMovesTheTopEdgeAndTheOutsideTest) {
    subscribed();
    desktop_mouse_mode();
    // Resized after the handler subscribed, so the handler has to use the current size and not the
    // one it started with.
    engine().service<Screen>().set_size(1000, 400);
    input().mouse_move({700, 100});
    frame();
    EXPECT_TRUE(frame().empty()) << "x 700 lies inside the wider screen";
    input().mouse_button(0, true, {700, 100});
    // 400 - 100 = 300; the old height would have given 700.
    EXPECT_EQ(frame(), (std::vector<Call>{{"begin", 0, {700, 300}}})) << "y from the new top edge";
    input().mouse_move({700, 500});
    frame();
    // 400 - 500 = -100. At the old height of 800 this point would have been inside, and no cancel
    // would come.
    EXPECT_EQ(frame(), (std::vector<Call>{{"cancelled", -1, {700, -100}}}))
        << "y 500 lies above the lower one";
}

TEST_F(TouchDispatch, AButtonTwoPressTakesThePlaceOfTheMove) {
    subscribed();
    desktop_mouse_mode();
    input().mouse_move({10, 10});
    // Move and press fall into the same frame here, and only the press is reported.
    input().mouse_button(2, true, {10, 10});
    EXPECT_EQ(frame(), (std::vector<Call>{{"begin", 2, {10, 790}}}));
}

TEST_F(TouchDispatch, QuittingEmptiesTheListsAndRemovesTheHandler) {
    TouchHandler& h = subscribed();
    engine().quit();
    // The lists are read through `h` before another frame runs; after that frame the handler is
    // gone and `h` must not be used.
    for (TouchCallbacks* list : {&h.onTouchesBegin, &h.onTouchesMoved, &h.onTouchesStationary,
                                 &h.onTouchesEnded, &h.onTouchesCancelled})
        EXPECT_TRUE(list->empty());
    run(1.0 / 60);
    EXPECT_FALSE(TouchHandler::handler);
    EXPECT_EQ(engine().find("TouchHandler"), nullptr);
}

}  // namespace
}  // namespace rf
