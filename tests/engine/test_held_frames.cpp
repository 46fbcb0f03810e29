// Held frames: while a service covers the game, real time passes but no component, delayed call
// or game time moves; services get held_frame instead of their frame start.
#include <gtest/gtest.h>

#include "platform/services/input.h"
#include "support/spy.h"

namespace rf {
namespace {

// Counts which of the two per-frame hooks the engine calls. The covering flag is static and so
// outlives any one engine; each test sets it back to false before its last frames.
class Cover : public Service {
  public:
    using Service::Service;
    static inline bool covering = false;
    int frame_starts = 0, held_frames = 0;
    void begin_frame() override { ++frame_starts; }
    void held_frame() override { ++held_frames; }
    bool holds_game() const override { return covering; }
};
RF_SERVICE(Cover, 99)

class Ticker : public Component {
  public:
    int frames = 0, calls = 0;
    void on_frame() override { ++frames; }
    void tick() { ++calls; }
    static void bind(TypeBuilder<Ticker>& t) { t.method("tick", &Ticker::tick); }
};
RF_COMPONENT(Ticker)

TEST(HeldFrames, OnlyRealTimeAndServicesMove) {
    Engine engine;
    auto* ticker = engine.create_object("t")->add_component<Ticker>();
    ticker->call_later("tick", 0.5);
    test::frames(engine, 1);
    const double game_time = engine.clock().time();
    const uint64_t frame = engine.clock().frame_count();
    Cover& cover = engine.service<Cover>();
    // The first frame has already been counted, so the later check compares with this number
    // rather than with zero.
    const int starts = cover.frame_starts;
    ASSERT_EQ(cover.held_frames, 0);

    Cover::covering = true;
    test::frames(engine, 60, 0.1);
    Cover::covering = false;
    EXPECT_EQ(ticker->frames, 1);
    EXPECT_EQ(ticker->calls, 0);
    EXPECT_EQ(engine.clock().time(), game_time);
    EXPECT_EQ(engine.clock().frame_count(), frame);
    // One ordinary frame of 1/60 s plus 60 held frames of 0.1 s gives 1/60 + 6.0 s of real time,
    // while the game clock has not moved.
    EXPECT_NEAR(engine.clock().realtime_since_startup(), 1.0 / 60 + 6.0, 1e-9);
    EXPECT_EQ(cover.frame_starts, starts);
    EXPECT_EQ(cover.held_frames, 60);

    test::frames(engine, 1, 0.1);
    EXPECT_NEAR(engine.clock().realtime_since_startup(), 1.0 / 60 + 6.1, 1e-9);  // held time kept
    EXPECT_EQ(ticker->frames, 2);
    EXPECT_EQ(ticker->calls, 0);  // game time moved only 0.1 s since
    // These steps bring game time to 1/60 + 0.6, about 0.617 s, past the 0.5 s delay. Had the 6
    // held seconds counted, the call would have run much earlier.
    test::frames(engine, 5, 0.1);
    EXPECT_EQ(ticker->calls, 1);
}

TEST(HeldFrames, InputUnderTheCoverNeverReachesTheGame) {
    Engine engine;
    Input& input = engine.service<Input>();
    test::frames(engine, 1);
    Cover::covering = true;
    // Both presses arrive while the game is held, and two held frames pass before it resumes.
    input.key("escape", true);
    input.touch(0, TouchPhase::began, {10, 10});
    test::frames(engine, 2);
    Cover::covering = false;
    test::frames(engine, 1);
    EXPECT_FALSE(input.back_pressed());
    ASSERT_EQ(input.touch_count(), 1);
    // The finger was never lifted, so the touch is still listed, but the game must not see it as a
    // new one.
    EXPECT_NE(input.touches()[0].phase, TouchPhase::began);
}

}  // namespace
}  // namespace rf
