// Particles as plain scene objects at the root, so the burst's own scale and parent do not stretch them.
#include "view/particle_burst.h"

#include <algorithm>

namespace rf {

void ParticleBurst::on_start() {
    // Seeded once here, not in emit(), so the bursts of a plume differ from one another while the
    // whole sequence repeats from run to run.
    random_.seed(uint64_t(seed));
    emit();
}

// Adds to particles_ without clearing it, so particles of earlier bursts fly on.
void ParticleBurst::emit() {
    if (!mesh) return;
    Random& random = random_;
    const Vec3 origin = transform().position();
    const float up = std::clamp(upward, 0.0f, 1.0f);
    for (int i = 0; i < count; ++i) {
        Vec3 dir{random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f)};
        // A vector this close to zero has no usable direction to normalize, so it becomes straight
        // up.
        dir = glm::length(dir) > 1e-3f ? glm::normalize(dir) : Vec3(0, 1, 0);
        // The small lift keeps the sum off zero: a direction straight down mixed at 0.5 cancels
        // out exactly, and normalizing that would give NaN.
        dir = glm::normalize(glm::mix(dir, Vec3(0, 1, 0), up) + Vec3(0, 1e-3f, 0));
        SceneObject* p = engine().create_object("Particle");
        p->transform().set_position(origin + dir * (start_size * 0.5f));
        p->transform().set_euler({random.range(0.0f, 360.0f), random.range(0.0f, 360.0f), 0});
        p->transform().set_local_scale(Vec3(start_size));
        auto* renderer = p->add_component<MeshRenderer>();
        renderer->mesh = mesh;
        renderer->color = start_color;
        renderer->lit = lit;
        renderer->transparent = transparent;
        // With speed 10 and lifetime 1.5 a particle leaves at 5 to 10 units per second and lives
        // 0.75 to 1.5 seconds.
        particles_.push_back({Ref<SceneObject>(p), dir * speed * random.range(0.5f, 1.0f),
                              Vec3(random.range(-180.0f, 180.0f), random.range(-180.0f, 180.0f), 0), 0,
                              lifetime * random.range(0.5f, 1.0f)});
    }
}

void ParticleBurst::on_frame() {
    const float dt = float(engine().clock().delta_time());
    if (repeat > 0) {
        // A plume would otherwise pile up finished entries for as long as it runs; a single burst
        // keeps its emptied ones until it is disabled.
        std::erase_if(particles_, [](const Particle& p) { return !p.object; });
        // A long frame catches up: with repeat 0.5, a count of 1.2 emits twice and carries 0.2
        // over. The new particles already age by this frame's dt below.
        for (since_burst_ += dt; since_burst_ >= repeat; since_burst_ -= repeat) emit();
    }
    for (Particle& p : particles_) {
        SceneObject* object = p.object.get();
        if (!object) continue;
        p.age += dt;
        // Tested before the division by life, so a life of 0 ends here and t stays below 1.
        if (p.age >= p.life) {
            engine().destroy(object);
            p.object = {};
            continue;
        }
        const float t = p.age / p.life;
        p.velocity.y -= gravity * dt;
        // The floor of 0 stops a large drag * dt from reversing the flight: drag 30 over 0.05 s
        // would give a factor of -0.5.
        p.velocity *= std::max(0.0f, 1.0f - drag * dt);
        Transform& tr = object->transform();
        tr.set_position(tr.position() + p.velocity * dt);
        tr.set_euler(tr.euler() + p.spin * dt);
        tr.set_local_scale(Vec3(start_size + (end_size - start_size) * t));
        if (auto* renderer = object->get_component<MeshRenderer>()) {
            Color c = start_color;
            c.r += (end_color.r - start_color.r) * t;
            c.g += (end_color.g - start_color.g) * t;
            c.b += (end_color.b - start_color.b) * t;
            c.a += (end_color.a - start_color.a) * t;
            renderer->color = c;
        }
    }
}

void ParticleBurst::on_disable() {
    for (Particle& p : particles_)
        if (SceneObject* object = p.object.get()) engine().destroy(object);
    particles_.clear();
}

// After a disable the list is already empty, so this second pass destroys nothing.
void ParticleBurst::on_destroy() {
    on_disable();
}

void ParticleBurst::bind(TypeBuilder<ParticleBurst>& t) {
    t.field("mesh", &ParticleBurst::mesh)
        .field("count", &ParticleBurst::count)
        .field("speed", &ParticleBurst::speed)
        .field("upward", &ParticleBurst::upward)
        .field("gravity", &ParticleBurst::gravity)
        .field("drag", &ParticleBurst::drag)
        .field("lifetime", &ParticleBurst::lifetime)
        .field("start_size", &ParticleBurst::start_size)
        .field("end_size", &ParticleBurst::end_size)
        .field("start_color", &ParticleBurst::start_color)
        .field("end_color", &ParticleBurst::end_color)
        .field("lit", &ParticleBurst::lit)
        .field("transparent", &ParticleBurst::transparent)
        .field("seed", &ParticleBurst::seed)
        .field("repeat", &ParticleBurst::repeat);
}

RF_COMPONENT(ParticleBurst)

}  // namespace rf
