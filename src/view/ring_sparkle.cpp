// Ring sparkles: the burst is placed by the ring and draws itself as streaks.
#include "view/ring_sparkle.h"

#include <algorithm>
#include <cmath>

namespace rf {

void RingSparkle::on_trigger_begin(Collider&) {
    // Later contacts, or a second collider of the same aircraft, add no further burst.
    if (burst_) return;
    burst_ = true;
    SceneObject* sparkle = engine().create_object("Sparkle");
    sparkle->transform().set_position(transform().position());
    sparkle->transform().set_rotation(transform().rotation());
    // SparkBurst reads radius, count and seed in its on_start, so they have to be set before that
    // runs.
    auto* burst = sparkle->add_component<SparkBurst>();
    const Vec3 scale = transform().lossy_scale();
    // The circle lies in the ring's x-y plane, so z scale is left out; scales of 3 and 2 turn
    // radius 1 into 3.
    burst->radius = radius * std::max(scale.x, scale.y);
    burst->count = graphics_quality(engine()) == GraphicsQuality::low ? std::max(count / 3, 1) : count;
    // The same ring sparkles the same way every time, without the engine's shared random numbers.
    const Vec3 p = transform().position();
    // The mask clears the sign bit, so a ring at negative coordinates still gets a seed of 0 or
    // more.
    burst->seed = int32_t(std::lround(p.x * 7 + p.y * 13 + p.z * 17)) & 0x7FFFFFFF;
}

void RingSparkle::bind(TypeBuilder<RingSparkle>& t) {
    RF_FIELDS(t, count, radius);
}
RF_COMPONENT(RingSparkle)

void SparkBurst::on_start() {
    out_ = object().add_component<RibbonRenderer>();
    Random random{uint64_t(seed)};
    const Quat facing = transform().rotation();
    for (int i = 0; i < count; ++i) {
        const float angle = random.range(0.0f, 6.2831853f);
        const Vec3 radial = facing * Vec3(std::cos(angle), std::sin(angle), 0);
        const Vec3 along = facing * Vec3(0, 0, random.range(-0.4f, 0.4f));
        sparks_.push_back({transform().position() + radial * radius,
                           (radial + along) * speed * random.range(0.5f, 1.0f), 0,
                           lifetime * random.range(0.5f, 1.0f)});
    }
}

void SparkBurst::on_late_frame() {
    const float dt = float(engine().clock().delta_time());
    if (!out_) return;
    // The ribbons are rebuilt from the sparks each frame, so a spark past its life vanishes simply
    // by being skipped.
    out_->ribbons.clear();
    bool alive = false;
    for (Spark& s : sparks_) {
        s.age += dt;
        if (s.age >= s.life) continue;
        alive = true;
        // Slowing comes before the fall, so this frame's gravity is not damped; the floor of 0
        // matters once dt exceeds half a second.
        s.velocity *= std::max(0.0f, 1.0f - 2.0f * dt);
        s.velocity.y -= 6 * dt;
        s.position += s.velocity * dt;
        const float t = s.age / s.life;
        const Color c{start_color.r + (end_color.r - start_color.r) * t,
                      start_color.g + (end_color.g - start_color.g) * t,
                      start_color.b + (end_color.b - start_color.b) * t,
                      start_color.a + (end_color.a - start_color.a) * t};
        // A streak along the spark's flight, longer while it is fast.
        Ribbon streak;
        streak.additive = true;
        const float width = 0.9f * (1.0f - 0.6f * t);
        // The tail lies a tenth of a second of flight behind the head: 1.6 units at speed 16.
        streak.points = {{s.position, width, c}, {s.position - s.velocity * 0.1f, width * 0.4f, c}};
        out_->ribbons.push_back(std::move(streak));
    }
    // With a count of 0 nothing is ever alive, so the object goes on its first late frame.
    if (!alive) engine().destroy(&object());
}

void SparkBurst::bind(TypeBuilder<SparkBurst>& t) {
    RF_FIELDS(t, count, radius, speed, lifetime, start_color, end_color, seed);
}
RF_COMPONENT(SparkBurst)

}  // namespace rf
