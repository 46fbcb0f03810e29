// On the aircraft: its trails follow the flight. Thin smoke streams from the exhaust while the boost
// is on, vapour from the wingtips while it banks hard; both only while it is really moving.
#pragma once
#include <vector>

#include "platform/render/ribbons.h"

namespace rf {

class HeliController;

class AircraftTrails : public Component {
  public:
    Ref<TrailRenderer> boostSmoke;
    std::vector<Ref<TrailRenderer>> wingtips;
    float hardBank = 9;   // degrees of bank from which the wingtips leave vapour
    float minSpeed = 12;  // world units per second below which nothing trails

    void on_start() override;
    void on_late_frame() override;
    static void bind(TypeBuilder<AircraftTrails>& t);

  private:
    Vec3 last_position_{0};
    Ref<HeliController> controller_;  // the aircraft's, when it has one
};

}  // namespace rf
