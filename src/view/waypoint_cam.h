// The waypoint loop of the fly-through cameras: its own object and its active descendants.
#pragma once
#include <vector>

#include "platform/core/engine.h"

namespace rf {

class WaypointCam : public Component {
  public:
    // The list of the last WaypointCam created, shared by every FlyCam.
    static inline std::vector<Ref<SceneObject>> waypoints;

    void on_create() override;
    static void bind(TypeBuilder<WaypointCam>& t);
};

}  // namespace rf
