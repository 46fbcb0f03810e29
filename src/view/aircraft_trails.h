// On the aircraft: its trails follow the flight. Thin smoke streams from behind the tail while the
// boost is on, vapour from the wingtips while it banks hard; both only while it is really moving.
// The trails go where the flown model's wingtips and tail are: the three aircraft differ in span.
#pragma once
#include <vector>

#include "platform/render/ribbons.h"

namespace rf {

class HeliController;

class AircraftTrails : public Component {
  public:
    Ref<TrailRenderer> boostSmoke;
    std::vector<Ref<TrailRenderer>> wingtips;  // left, then right
    Ref<SceneObject> models;                   // the aircraft models, the flown one shown
    float hardBank = 9;                        // degrees of bank from which the wingtips leave vapour
    float minSpeed = 12;                       // world units per second below which nothing trails

    void on_start() override;
    void on_late_frame() override;
    static void bind(TypeBuilder<AircraftTrails>& t);

  private:
    void fit_to(const SceneObject& model);

    Vec3 last_position_{0};
    Ref<HeliController> controller_;  // the aircraft's, when it has one
    const SceneObject* fitted_ = nullptr;
};

}  // namespace rf
