// The sparkle of a ring being passed: golden sparks burst out from the ring and fade.
#pragma once
#include <vector>

#include "platform/physics/physics.h"
#include "platform/render/ribbons.h"

namespace rf {

// On a ring: on its first trigger contact (the aircraft flying through) it leaves a SparkBurst where
// it is; the burst lives on its own root object, since the ring goes soon after.
class RingSparkle : public Component {
  public:
    int32_t count = 36;  // sparks; a third of them at the low graphics quality
    float radius = 1;    // of the ring, in its own units: where the sparks start
    void on_trigger_begin(Collider& other) override;
    static void bind(TypeBuilder<RingSparkle>& t);

  private:
    bool burst_ = false;
};

// Sparks flying out from a circle about its object's z axis: streaks that slow, fall a little and
// fade out, drawn as glowing ribbons. The object goes when the last spark has faded.
class SparkBurst : public Component {
  public:
    int32_t count = 28;
    float radius = 1;       // world units
    float speed = 16;       // world units per second, varied by up to half
    float lifetime = 0.9f;  // seconds, each spark varied down to half
    Color start_color{1, 0.92f, 0.55f, 1}, end_color{1, 0.55f, 0.1f, 0};
    int32_t seed = 1;

    void on_start() override;
    void on_late_frame() override;
    static void bind(TypeBuilder<SparkBurst>& t);

  private:
    struct Spark {
        Vec3 position, velocity;
        float age, life;
    };
    std::vector<Spark> sparks_;
    Ref<RibbonRenderer> out_;
};

}  // namespace rf
