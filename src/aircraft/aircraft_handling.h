// The hangar's performance bars by aircraft and, when the player asks for it, the handling they give:
// aircraft 0 flies exactly as every aircraft does by default, the others by their bars' difference.
#pragma once
#include <cstdint>

namespace rf {

struct PerformanceBars {
    float speed, handling, acceleration;  // fill amounts, 0..1
};

// Bars of aircraft 0 to 2; nullptr for any other index.
const PerformanceBars* performance_bars(int32_t aircraft);

struct AircraftHandling {
    float top_speed = 1;     // multiplies the throttle's target speed
    float turn = 1;          // multiplies the stick's bank and turn
    float acceleration = 1;  // multiplies how fast the speed follows the throttle
};

// The handling of an aircraft relative to aircraft 0; all 1 for an unknown index.
AircraftHandling handling_of(int32_t aircraft);

}  // namespace rf
