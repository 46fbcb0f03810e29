// Particle bursts: the crash effects' fire, smoke, debris and spray.
#include "game_fixture.h"
#include "platform/render/render.h"

namespace rf {
namespace {

struct Bursts : test::GameTest {
    // Finds live particles by object name across the whole engine. The pointers hold only until a
    // particle ends, so call it again after running frames instead of keeping the list.
    std::vector<SceneObject*> particles() {
        std::vector<SceneObject*> found;
        engine().for_each_object([&](SceneObject& o) {
            if (o.name() == "Particle") found.push_back(&o);
            return true;
        });
        return found;
    }
};

TEST_F(Bursts, ParticlesFlyGrowFadeAndGoWithinTheirLifetime) {
    load("burst.json");
    run(1.0 / 60);
    std::vector<SceneObject*> first = particles();
    ASSERT_EQ(first.size(), 6u);
    for (SceneObject* p : first) {
        // Being root objects, particles do not go with the burst through the hierarchy; the burst
        // has to remove them itself, which the next test checks.
        EXPECT_EQ(p->parent(), nullptr) << "the burst's own scale does not stretch its particles";
        EXPECT_NEAR(p->transform().local_scale().x, 1, 0.1f);
    }
    run(0.2);
    for (SceneObject* p : particles()) {
        EXPECT_GT(p->transform().position().y, 11.0f) << "thrown upwards";
        EXPECT_GT(p->transform().local_scale().x, 1.2f);
        const MeshRenderer* r = p->get_component<MeshRenderer>();
        ASSERT_TRUE(r);
        EXPECT_LT(r->color.a, 1.0f);
        EXPECT_LT(r->color.g, 0.8f);
    }
    // With the runs above this makes over 1.2 s, more than the longest particle life in the scene.
    run(1.0);
    EXPECT_TRUE(particles().empty());
}

TEST_F(Bursts, ParticlesGoWithTheirBurst) {
    load("burst.json");
    run(1.0 / 60);
    ASSERT_FALSE(particles().empty());
    engine().destroy(&object("Burst"));
    run(1.0 / 60);
    EXPECT_TRUE(particles().empty());
}

TEST_F(Bursts, ARepeatingBurstKeepsAPlumeOfBoundedSizeGoingWhileActive) {
    load("plume.json");
    run(1.0 / 60);
    EXPECT_EQ(particles().size(), 2u);
    size_t most = 0;
    for (int i = 0; i < 180; ++i) {  // three seconds: bursts keep coming, old particles go
        run(1.0 / 60);
        // The count is sampled every frame because it rises and falls as bursts overlap; a single
        // sample at the end could miss the peak.
        most = std::max(most, particles().size());
    }
    EXPECT_GE(most, 6u);
    // A burst every 0.25 s and a life of up to 1 s let five bursts overlap, those at 0, 0.25, 0.5,
    // 0.75 and 1 s, and 5 x 2 = 10.
    EXPECT_LE(most, 10u) << "two every quarter second, each living at most a second";
    object("Plume").set_active(false);
    // The wait is longer than the one-second life, so particles thrown just before the burst went
    // inactive have ended too.
    run(1.2);
    EXPECT_TRUE(particles().empty()) << "no bursts while inactive";
}

TEST_F(Bursts, TheSameSeedThrowsTheSameWay) {
    auto positions = [&] {
        load("burst.json");
        run(0.25);
        std::vector<Vec3> out;
        for (SceneObject* p : particles()) out.push_back(p->transform().position());
        return out;
    };
    std::vector<Vec3> a = positions();
    // Removing the first burst takes its particles along, so none of them can slip into the second
    // list and spoil the comparison.
    engine().destroy_immediate(&object("Burst"));
    std::vector<Vec3> b = positions();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) test::expect_near(a[i], b[i], 1e-3f);
}

}  // namespace
}  // namespace rf
