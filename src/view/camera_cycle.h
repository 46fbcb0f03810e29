// The player's choice of flight camera, cycled by the HUD's camera button, C or the pad's right
// shoulder: the chase view as the scene sets it, a close view just behind the aircraft, and a view
// orbiting it. The choice is kept under "CameraView"; the end-of-mission cameras are not touched.
#pragma once
#include <cstdint>

#include "view/smooth_follow_bb.h"

namespace rf {

class CameraCycle : public Component {
  public:
    enum View : int32_t { chase = 0, close = 1, orbit = 2, view_count = 3 };
    static constexpr const char* pref_key = "CameraView";

    // The chase camera on the same object; its scene values are the chase view.
    Ref<SmoothFollowBB> follow;
    // Close view: distance behind the aircraft and height above it.
    float closeDistance = 9, closeHeight = 2.5f;
    // Orbit: radius, height and degrees per second.
    float orbitRadius = 34, orbitHeight = 9, orbitSpeed = 24;

    int32_t view() const { return view_; }

    void on_start() override;
    void on_frame() override;
    void on_late_frame() override;
    void cycle();
    static void bind(TypeBuilder<CameraCycle>& t);

  private:
    void apply();
    int32_t view_ = chase;
    int32_t chase_distance_ = 0;
    Vec3 chase_offset_{0};
    float orbit_angle_ = 0;
};

}  // namespace rf
