// Flies one mission headless with the autopilot and reports what happens: one line per game event
// and a closing summary. Used by `ringflight --demo`, the mission tests and the benchmark.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace rf {

class Engine;

struct FlightResult {
    int mission = 0;  // 1..10, or 0 for the tutorial
    bool completed = false;
    bool failed = false;
    double time_limit = 0;  // the mission clock at its start, seconds
    double time_used = 0;   // mission-clock seconds until completion (or the end of the run)
    float fuel_left = 0;    // the fuel gauge's value at the end, 0..60
    float fuel_capacity = 0;
    int rings = 0;
    int cash = 0;
    std::vector<std::string> events;
    // The rings' names in the order they were passed.
    std::vector<std::string> ring_names;
    std::string summary() const;
};

// Boots the gameplay scene (or the tutorial for mission 0) and flies until the mission ends or
// `max_seconds` of game time pass, at `fps` frames a second. Each event line is also written to `out`
// when given.
FlightResult fly_mission(Engine& engine, int mission, double max_seconds = 400, std::ostream* out = nullptr,
                         int fps = 60);

}  // namespace rf
