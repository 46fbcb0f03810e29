#include <gtest/gtest.h>

#include <functional>

#include "bots/demo.h"
#include "platform/core/engine.h"

namespace rf {
namespace {

// Every mission, and the tutorial, can be won through the real controls with time and fuel to spare.
TEST(Autopilot, WinsEveryMissionWithTimeAndFuelToSpare) {
    Engine engine;
    int cash = 0;
    for (int mission = 0; mission <= 10; ++mission) {
        FlightResult r = fly_mission(engine, mission);
        SCOPED_TRACE(r.summary());
        EXPECT_TRUE(r.completed);
        EXPECT_FALSE(r.failed);
        EXPECT_GT(r.time_limit, 0);
        EXPECT_LE(r.time_used, 0.85 * r.time_limit) << "at least 15 % of the clock to spare";
        EXPECT_GT(r.fuel_left, 0);
        EXPECT_EQ(r.cash, cash + 500) << "a completed mission pays once";
        cash = r.cash;
    }
}

// Same seed, same frame time: the same flight, event for event.
TEST(Autopilot, FlightsRepeatExactly) {
    auto log_hash = [](int mission) {
        Engine engine;
        FlightResult r = fly_mission(engine, mission);
        std::string all;
        for (const std::string& e : r.events) all += e + "\n";
        return std::hash<std::string>{}(all);
    };
    EXPECT_EQ(log_hash(8), log_hash(8));
    EXPECT_NE(log_hash(8), log_hash(7));
}

// A frame cap changes the frame time the aircraft flies by: at 30 and at 60 frames a second every
// mission still completes, passing the same rings in the same order.
TEST(Autopilot, EveryMissionCompletesAtThirtyAndSixtyFramesASecond) {
    Engine engine;
    for (int mission = 0; mission <= 10; ++mission) {
        const FlightResult at60 = fly_mission(engine, mission, 400, nullptr, 60);
        const FlightResult at30 = fly_mission(engine, mission, 400, nullptr, 30);
        SCOPED_TRACE(at30.summary());
        EXPECT_TRUE(at60.completed);
        EXPECT_TRUE(at30.completed);
        EXPECT_FALSE(at30.ring_names.empty());
        EXPECT_EQ(at30.ring_names, at60.ring_names);
    }
}

}  // namespace
}  // namespace rf
