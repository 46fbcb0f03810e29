// A burst of particles from its object's position: fire, smoke, debris, spray, sparkles; once, or again
// every `repeat` seconds for a plume. Each particle is a small mesh that flies off, slows, falls or
// rises, grows and fades, then goes.
#pragma once
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/render.h"

namespace rf {

class ParticleBurst : public Component {
  public:
    MeshRef mesh;
    int32_t count = 20;
    float speed = 10;       // initial speed, world units per second, varied by up to half
    float upward = 0.5f;    // 0: in every direction, 1: straight up
    float gravity = 0;      // downward acceleration; negative rises
    float drag = 1;         // fraction of the speed lost per second
    float lifetime = 1.5f;  // seconds, each particle varied down to half
    float start_size = 1, end_size = 3;
    Color start_color{1, 0.8f, 0.3f, 1}, end_color{0.3f, 0.3f, 0.3f, 0};
    bool lit = false;
    bool transparent = true;
    int32_t seed = 1;  // the same burst looks the same every time
    float repeat = 0;  // seconds between bursts while the object is active; 0 bursts once

    void on_start() override;
    void on_frame() override;
    void on_disable() override;  // its particles go with it: none hangs still in the air
    void on_destroy() override;
    static void bind(TypeBuilder<ParticleBurst>& t);

  private:
    struct Particle {
        Ref<SceneObject> object;
        Vec3 velocity;
        Vec3 spin;  // degrees per second
        float age, life;
    };
    void emit();

    std::vector<Particle> particles_;
    Random random_;
    float since_burst_ = 0;
};

}  // namespace rf
