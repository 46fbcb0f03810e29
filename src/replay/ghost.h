// The ghost: a translucent copy of the aircraft's looks that flies the best run's recorded poses
// beside the player. It is only meshes, kept aside from the scene (the run's state, its hash and
// every collider and trigger leave it out), and goes when the run ends.
#pragma once
#include <vector>

#include "platform/core/handle.h"
#include "replay/replay_run.h"

namespace rf {

class Engine;
class SceneObject;

class Ghost {
  public:
    // The preference key that turns the ghost off (1 off; absent or 0 on).
    static constexpr const char* hidden_key = "ReplayGhostOff";

    // Builds the ghost from the looks of `aircraft`; nothing when there are no poses.
    void show(Engine& engine, SceneObject& aircraft, std::vector<ReplayPose> poses);
    // Puts the ghost where the best run was `seconds` of game time after its start.
    void place(double seconds);
    void remove(Engine& engine);
    bool shown() const { return bool(root_); }
    SceneObject* object() const { return root_.get(); }

  private:
    Ref<SceneObject> root_;
    std::vector<ReplayPose> poses_;
};

}  // namespace rf
