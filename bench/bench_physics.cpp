// Cost of one physics step in a mission-sized scene: 500 static trigger volumes, one code-moved
// aircraft crossing them, 20 falling bodies on a ground box; and of one downward ray cast.
#include <benchmark/benchmark.h>

#include "platform/physics/physics.h"

namespace {

struct Scene {
    rf::Engine engine;
    rf::Physics& physics = engine.service<rf::Physics>();
    rf::SceneObject* aircraft = nullptr;
    int events = 0;

    Scene() {
        auto* ground = engine.create_object("ground");
        ground->transform().set_position({0, -1, 0});
        ground->add_component<rf::BoxCollider>()->size = {2000, 2, 2000};
        for (int i = 0; i < 500; ++i) {
            auto* ring = engine.create_object("ring");
            ring->transform().set_position({float(i % 25) * 40 - 500, 30, float(i / 25) * 40 - 400});
            auto* box = ring->add_component<rf::BoxCollider>();
            box->size = {8, 8, 1};
            box->is_trigger = true;
        }
        for (int i = 0; i < 20; ++i) {
            auto* crate = engine.create_object("crate");
            crate->transform().set_position({float(i) * 3, 5 + float(i), 0});
            crate->add_component<rf::RigidBody>();
            crate->add_component<rf::BoxCollider>();
        }
        aircraft = engine.create_object("aircraft");
        aircraft->transform().set_position({-500, 30, -400});
        aircraft->add_component<rf::RigidBody>()->use_gravity = false;
        aircraft->add_component<rf::BoxCollider>()->size = {4, 1, 3};
        auto* sensor = aircraft->add_component<rf::SphereCollider>();
        sensor->radius = 2;
        sensor->is_trigger = true;
        physics.fixed_step(0.02);
    }

    // The aircraft flies 0.6 units a step along x, about 30 units a second, across a row of rings.
    void fly() {
        rf::Vec3 p = aircraft->transform().position();
        p.x = p.x > 500 ? -500 : p.x + 0.6f;
        aircraft->transform().set_position(p);
    }
};

void BM_physics_step(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.fly();
        scene.physics.fixed_step(0.02);
    }
}
BENCHMARK(BM_physics_step);

void BM_raycast_down(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        auto hit = scene.physics.raycast(scene.aircraft->transform().position(), {0, -1, 0});
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_raycast_down);

}  // namespace
