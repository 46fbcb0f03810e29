// Turns a solid hit into a crash: "Environment" counts as water, "Coll" as land (the aircraft's
// parts then fall apart); also the tutorial's "Speed" trigger and the wrong-way "Direction" warning.
#pragma once
#include "platform/physics/physics.h"

namespace rf {

class collisionDetect : public Component {
  public:
    static inline Ref<collisionDetect> instance;
    static collisionDetect* Instance() { return instance.get(); }
    static inline bool isWaterDetected = false;

    Ref<SceneObject> planeObj, SoundManager, textMessage;
    Ref<RigidBody> planeRgb;

    void on_create() override;
    void on_start() override;
    void on_trigger_begin(Collider& other) override;
    void on_contact_begin(Contact& contact) override;
    static void bind(TypeBuilder<collisionDetect>& t);
};

// Makes the aircraft's box collider a trigger volume at the moment of a crash.
class PlaneCrash : public Component {
  public:
    Ref<SceneObject> planeObj;
    void on_contact_begin(Contact& contact) override;
    static void bind(TypeBuilder<PlaneCrash>& t);
};

}  // namespace rf
