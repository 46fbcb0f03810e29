// Fly-through camera: flies at a fixed speed along the waypoint loop, turning smoothly towards the
// waypoint it approaches.
#pragma once
#include <cstdint>

#include "platform/core/engine.h"

namespace rf {

class FlyCam : public Component {
  public:
    int32_t currentWaypoint = 0;
    float rotateSpeed = 1;    // turning rate multiplier
    float moveSpeed = 10;     // units per second
    float magnitudeMax = 10;  // distance at which a waypoint counts as reached

    void on_frame() override;
    static void bind(TypeBuilder<FlyCam>& t);
};

}  // namespace rf
