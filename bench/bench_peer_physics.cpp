// The peer engine's physics workload, side by side, from its own layout (bench/data): 500 static
// trigger boxes of 20 m at y 15 over a 1000 x 1000 m floor, 20 boxes of 1 m falling near the origin,
// and one kinematic body moved by code 5 m in x and 2.83 m in z per step (300 and 170 m/s),
// bouncing at +-490 and carrying a trigger of its own. One iteration is one 1/60 s physics step
// with its events delivered.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/physics/physics.h"

namespace {

struct Layout {
    std::vector<rf::Vec3> triggers;
    std::vector<std::pair<rf::Vec3, rf::Vec3>> bodies;  // position, Euler angles in radians
};

Layout read_layout() {
    const std::string path = std::string(RF_SOURCE_DIR) + "/bench/data/peer-physics-layout.txt";
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    Layout out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        rf::Vec3 p, r;
        words >> kind >> p.x >> p.y >> p.z;
        if (kind == "AREA") out.triggers.push_back(p);
        if (kind == "BODY" && words >> r.x >> r.y >> r.z) out.bodies.emplace_back(p, r);
    }
    if (out.triggers.size() != 500 || out.bodies.size() != 20)
        throw std::runtime_error(path + ": expected 500 AREA and 20 BODY lines");
    return out;
}

// Counts what the mover's object hears, as the peer's signal handlers do.
class EventCounter : public rf::Component {
  public:
    int begins = 0;
    void on_trigger_begin(rf::Collider&) override { ++begins; }
};
RF_COMPONENT(EventCounter)

struct Field {
    rf::Engine engine;
    rf::Physics& physics = engine.service<rf::Physics>();
    rf::SceneObject* mover = nullptr;
    EventCounter* counter = nullptr;
    std::vector<rf::RigidBody*> boxes;
    rf::Vec3 velocity{300, 0, 170};
    static constexpr float k_dt = 1.0f / 60;

    Field() {
        Layout layout = read_layout();
        auto* floor = engine.create_object("floor");
        floor->transform().set_position({0, -1, 0});
        floor->add_component<rf::BoxCollider>()->size = {1000, 2, 1000};
        for (rf::Vec3 p : layout.triggers) {
            auto* area = engine.create_object("area");
            area->transform().set_position(p);
            auto* box = area->add_component<rf::BoxCollider>();
            box->size = {20, 20, 20};
            box->is_trigger = true;
        }
        for (auto [p, r] : layout.bodies) {
            auto* o = engine.create_object("box");
            o->transform().set_position(p);
            o->transform().set_euler(r * rf::k_rad_to_deg);
            boxes.push_back(o->add_component<rf::RigidBody>());
            o->add_component<rf::BoxCollider>();
        }
        mover = engine.create_object("mover");
        mover->transform().set_position({-480, 15, -480});
        mover->add_component<rf::RigidBody>()->is_kinematic = true;
        mover->add_component<rf::BoxCollider>()->size = {2, 1, 4};
        counter = mover->add_component<EventCounter>();
        auto* sensor = engine.create_object("sensor", mover);
        auto* volume = sensor->add_component<rf::BoxCollider>();
        volume->size = {2, 1, 4};
        volume->is_trigger = true;
    }

    void step() {
        rf::Vec3 p = mover->transform().position();
        if (std::abs(p.x + velocity.x * k_dt) > 490) velocity.x = -velocity.x;
        if (std::abs(p.z + velocity.z * k_dt) > 490) velocity.z = -velocity.z;
        mover->transform().set_position(p + velocity * k_dt);
        physics.fixed_step(k_dt);
    }
};

void BM_peer_physics_500_triggers_20_bodies_1_mover(benchmark::State& state) {
    Field field;
    for (int i = 0; i < 100; ++i) field.step();  // the peer's warm-up
    for (auto _ : state) field.step();
    int resting = 0;
    for (rf::RigidBody* b : field.boxes) resting += b->velocity() == rf::Vec3(0);
    state.counters["resting_boxes"] = resting;
    state.counters["mover_trigger_begins"] = field.counter->begins;
    state.counters["collider_rebuilds"] = double(field.physics.collider_rebuilds());
}
BENCHMARK(BM_peer_physics_500_triggers_20_bodies_1_mover);

}  // namespace
