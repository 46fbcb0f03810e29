/*
 * Runs an engine by hand through frames(), which moves it on by a given number of frames of a
 * sixtieth of a second unless told otherwise. Three small components record what reaches them:
 * calls made by name, fixed steps, and sequences that wait on game time, real time or frames. Each
 * test attaches one to the fixture's object, changes the time scale or stops something between
 * runs of frames, and compares the record with the count worked out from the clock.
 */
#include <gtest/gtest.h>

#include "support/spy.h"

namespace rf {
namespace {
using test::events;
using test::frames;

class Ticker : public Component {
  public:
    int ticks = 0;
    std::vector<double> at;
    void tick() {
        ++ticks;
        at.push_back(engine().clock().time());
    }
    // Calls are asked for by name, so the method has to be registered here; an unregistered name
    // is logged and dropped, as "Warning" is further down.
    static void bind(TypeBuilder<Ticker>& t) { t.method("tick", &Ticker::tick); }
};
RF_COMPONENT(Ticker)

class Fixed : public Component {
  public:
    int steps = 0;
    void on_fixed_step() override { ++steps; }
};
RF_COMPONENT(Fixed)

class Counter : public Component {
  public:
    std::vector<std::string> log;
    Sequence game_steps() {
        log.push_back("g0");
        co_await wait_seconds(1.0);
        log.push_back("g1");
    }
    Sequence real_steps() {
        log.push_back("r0");
        co_await wait_real_seconds(1.0);
        log.push_back("r1");
    }
    Sequence frame_steps() {
        // The entry is logged before the wait, so starting the sequence already gives "f0", and
        // "f1" needs a frame to pass.
        for (int i = 0; i < 3; ++i) {
            log.push_back("f" + std::to_string(i));
            co_await next_frame();
        }
    }
    Sequence broken() {
        // The wait puts the failure in a later frame, where the scheduler is resuming the
        // sequence, instead of inside the start_sequence call.
        co_await next_frame();
        Ref<SceneObject> none;
        none->set_active(false);
    }
};
RF_COMPONENT(Counter)

struct TimeTest : ::testing::Test {
    Engine engine;
    SceneObject* object = engine.create_object("o");
};

TEST_F(TimeTest, GameTimeFollowsTheScaleAndRealTimeDoesNot) {
    frames(engine, 60);
    engine.clock().set_time_scale(0.5);
    frames(engine, 60);
    // One second at full scale and one at half give 1 + 0.5 = 1.5 seconds of game time, against 2
    // of real time.
    EXPECT_NEAR(engine.clock().time(), 1.5, 1e-9);
    EXPECT_NEAR(engine.clock().realtime_since_startup(), 2.0, 1e-9);
    EXPECT_NEAR(engine.clock().delta_time(), 0.5 / 60, 1e-12);
    EXPECT_NEAR(engine.clock().unscaled_delta_time(), 1.0 / 60, 1e-12);
}

TEST_F(TimeTest, FixedStepsAreTwentyMillisecondsOfGameTimeAndStopAtScaleZero) {
    auto* f = object->add_component<Fixed>();
    frames(engine, 60);  // one second
    EXPECT_EQ(f->steps, 50);
    engine.clock().set_time_scale(0);
    frames(engine, 60);
    EXPECT_EQ(f->steps, 50);
    engine.clock().set_time_scale(1);
    // 0.1 s holds five steps of 0.02 s, which takes the count from 50 to 55.
    frames(engine, 1, 0.1);  // a long frame takes several steps
    EXPECT_EQ(f->steps, 55);
}

TEST_F(TimeTest, RepeatingCallRunsFirstAfterItsDelayThenEachInterval) {
    auto* t = object->add_component<Ticker>();
    t->call_repeating("tick", 0.5, 0.25);
    // 29 frames are 0.483 s, just short of the delay; the thirtieth reaches 0.5 s and makes the
    // first call.
    frames(engine, 29);
    EXPECT_EQ(t->ticks, 0);
    frames(engine, 1);
    EXPECT_EQ(t->ticks, 1);
    frames(engine, 15);
    EXPECT_EQ(t->ticks, 2);
    // Time goes from 0.75 to 1.75 s, so the calls due at 1.0, 1.25, 1.5 and 1.75 all run in this
    // one frame.
    frames(engine, 1, 1.0);  // a one-second frame owes four calls
    EXPECT_EQ(t->ticks, 6);
    t->cancel_calls("tick");
    frames(engine, 60);
    EXPECT_EQ(t->ticks, 6);
}

TEST_F(TimeTest, LongRunsDoNotDrift) {
    auto* t = object->add_component<Ticker>();
    t->call_repeating("tick", 0.1, 0.1);
    // Calls fall at 0.1, 0.2 and so on up to 600.0, which makes 6000. Rounding errors piling up
    // over 36000 frames would show as a missing or extra call.
    frames(engine, 60 * 600);  // ten minutes
    EXPECT_EQ(t->ticks, 6000);
    EXPECT_NEAR(engine.clock().time(), 600.0, 1e-6);
}

TEST_F(TimeTest, DelayedCallsStandStillAtScaleZero) {
    auto* t = object->add_component<Ticker>();
    t->call_later("tick", 0.2);
    engine.clock().set_time_scale(0);
    // Two real seconds are ten times the delay, yet none of it is used up; the 12 frames after the
    // scale returns are exactly the 0.2 s.
    frames(engine, 120);
    EXPECT_EQ(t->ticks, 0);
    engine.clock().set_time_scale(1);
    frames(engine, 12);
    EXPECT_EQ(t->ticks, 1);
}

TEST_F(TimeTest, UnknownMethodNameIsLoggedOnceAndIgnored) {
    LogCapture log;
    auto* t = object->add_component<Ticker>();
    t->call_later("Warning", 2);
    t->call_later("Warning", 2);
    // Both calls fall due after 120 frames, so this run covers the two of them and the single log
    // line is not just the first one.
    frames(engine, 200);
    EXPECT_EQ(log.count("time: Ticker has no method \"Warning\""), 1u);
    EXPECT_EQ(t->ticks, 0);
}

TEST_F(TimeTest, SequencesWaitOnGameTimeRealTimeOrFrames) {
    auto* c = object->add_component<Counter>();
    c->start_sequence(c->game_steps());
    c->start_sequence(c->real_steps());
    EXPECT_EQ(c->log, (std::vector<std::string>{"g0", "r0"})) << "the first step runs at once";
    engine.clock().set_time_scale(0);
    frames(engine, 61);
    EXPECT_EQ(c->log, (std::vector<std::string>{"g0", "r0", "r1"})) << "real time went on at scale 0";
    engine.clock().set_time_scale(1);
    frames(engine, 61);
    EXPECT_EQ(c->log.back(), "g1");
    EXPECT_EQ(engine.scheduler().sequence_count(), 0u);
}

TEST_F(TimeTest, SequencesStopWhenAskedDestroyedOrDeactivated) {
    auto* c = object->add_component<Counter>();
    uint64_t id = c->start_sequence(c->frame_steps());
    // The first step ran inside start_sequence, so "f0" is in the log before the stop takes
    // effect.
    c->stop_sequence(id);
    frames(engine, 3);
    EXPECT_EQ(c->log, std::vector<std::string>{"f0"});

    c->log.clear();
    c->start_sequence(c->frame_steps());
    object->set_active(false);
    // Switching back on before any frame runs shows that the sequence was ended, not paused, by
    // the deactivation.
    object->set_active(true);
    frames(engine, 3);
    EXPECT_EQ(c->log, std::vector<std::string>{"f0"}) << "deactivation ended it";

    c->log.clear();
    c->start_sequence(c->frame_steps());
    engine.destroy(c);
    frames(engine, 3);
    EXPECT_EQ(engine.scheduler().sequence_count(), 0u);
}

TEST_F(TimeTest, FailingSequenceIsLoggedAndEnds) {
    LogCapture log;
    auto* c = object->add_component<Counter>();
    c->start_sequence(c->broken());
    frames(engine, 2);
    EXPECT_TRUE(log.contains("failed in sequence: Ref<SceneObject> is not set"));
    EXPECT_EQ(engine.scheduler().sequence_count(), 0u);
}

}  // namespace
}  // namespace rf
