// Performance bars and the handling derived from them.
#include "aircraft/aircraft_handling.h"

namespace rf {
namespace {
constexpr PerformanceBars k_bars[3] = {{0.5f, 0.6f, 0.4f}, {0.65f, 0.55f, 0.7f}, {0.75f, 0.8f, 0.75f}};
}  // namespace

const PerformanceBars* performance_bars(int32_t aircraft) {
    return aircraft >= 0 && aircraft < 3 ? &k_bars[aircraft] : nullptr;
}

AircraftHandling handling_of(int32_t aircraft) {
    const PerformanceBars* b = performance_bars(aircraft);
    if (!b) return {};
    // Each tenth of a bar more than aircraft 0 has is a tenth more speed, turn or acceleration.
    const PerformanceBars& base = k_bars[0];
    return {1 + (b->speed - base.speed), 1 + (b->handling - base.handling),
            1 + (b->acceleration - base.acceleration)};
}

}  // namespace rf
