// Held frames: while a service covers the game, real time passes but no component, delayed call
// or game time moves; services still get their frame start.
#include <gtest/gtest.h>

#include "support/spy.h"

namespace rf {
namespace {

class Cover : public Service {
  public:
    using Service::Service;
    static inline bool covering = false;
    int frame_starts = 0;
    void begin_frame() override { ++frame_starts; }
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
    const int starts = cover.frame_starts;

    Cover::covering = true;
    test::frames(engine, 60, 0.1);
    Cover::covering = false;
    EXPECT_EQ(ticker->frames, 1);
    EXPECT_EQ(ticker->calls, 0);
    EXPECT_EQ(engine.clock().time(), game_time);
    EXPECT_EQ(engine.clock().frame_count(), frame);
    EXPECT_NEAR(engine.clock().realtime_since_startup(), 1.0 / 60 + 6.0, 1e-9);
    EXPECT_EQ(cover.frame_starts, starts + 60);

    test::frames(engine, 1, 0.1);
    EXPECT_EQ(ticker->frames, 2);
    EXPECT_EQ(ticker->calls, 0);  // game time moved only 0.1 s since
    test::frames(engine, 5, 0.1);
    EXPECT_EQ(ticker->calls, 1);
}

}  // namespace
}  // namespace rf
