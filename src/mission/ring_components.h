// Mission objects with behaviour of their own: ring feedback, the landing ending, direct completion,
// the blinking arrow and the propeller.
#pragma once
#include <vector>

#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

namespace rf {

// On a ring: sounds and loses its glow on any trigger contact.
class triggerEnterRing : public Component {
  public:
    Ref<SceneObject> orangeLight;
    Ref<AudioSource> playsound;
    void on_start() override;
    void on_trigger_begin(Collider& other) override;
    static void bind(TypeBuilder<triggerEnterRing>& t);
};

// Starts the landing ending when an object tagged "Finish" touches it.
class LandingTrigger : public Component {
  public:
    Ref<SceneObject> planeObject;
    Ref<SceneObject> virtualCamera;
    std::vector<Ref<SceneObject>> targets;
    void on_trigger_begin(Collider& other) override;
    static void bind(TypeBuilder<LandingTrigger>& t);
};

// On the aircraft, disabled until the landing: flies it along the path at 4 units per second.
class PlaneMove : public Component {
  public:
    std::vector<Ref<SceneObject>> target;
    int32_t index = 0;
    float distance = 0;
    void on_enable() override;
    void on_frame() override;
    void levelComplete();
    static void bind(TypeBuilder<PlaneMove>& t);
};

class LevelCompleteInvoke : public Component {
  public:
    void levelComplete();
    static void bind(TypeBuilder<LevelCompleteInvoke>& t);
};

class animateArrow : public Component {
  public:
    Ref<MeshRenderer> Arrow1, Arrow2;
    bool isActive = true;
    void on_start() override;
    void animate_Arrow();
    static void bind(TypeBuilder<animateArrow>& t);
};

// Degrees per frame about the local z axis; stops once the mission fails (always turns in the menu).
class RotateProperller : public Component {
  public:
    float speed = 0;
    void on_frame() override;
    static void bind(TypeBuilder<RotateProperller>& t);
};

}  // namespace rf
