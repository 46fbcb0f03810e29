// Trails: points kept behind a moving object, ageing into width and fade, in strands that a pause in
// the emission separates, shorter at the low graphics quality.
#include "game_fixture.h"
#include "platform/render/ribbons.h"

namespace rf {
namespace {

struct Trails : test::GameTest {
    // Moves the trail along +x at 60 units a second for `seconds`.
    void fly(double seconds) {
        for (int i = 0, n = int(std::lround(seconds * 60)); i < n; ++i) {
            Transform& t = object("Trail").transform();
            t.set_position(t.position() + Vec3(1, 0, 0));
            run(1.0 / 60);
        }
    }
    TrailRenderer& trail() { return component<TrailRenderer>("Trail"); }
    const std::vector<Ribbon>& ribbons() { return component<RibbonRenderer>("Trail").ribbons; }
};

TEST_F(Trails, ALiveTrailFollowsItsObjectAndAgesIntoWidthAndFade) {
    load("trail.json");
    fly(0.5);
    ASSERT_EQ(ribbons().size(), 1u);
    const std::vector<RibbonPoint>& points = ribbons()[0].points;
    ASSERT_GE(points.size(), 10u);
    EXPECT_FLOAT_EQ(points.front().position.x, object("Trail").transform().position().x)
        << "the newest point is where the object is";
    EXPECT_NEAR(points.front().width, 0.5f, 0.05f);
    EXPECT_GT(points.back().width, points.front().width);
    EXPECT_LT(points.back().color.a, points.front().color.a);
    // Behind the head, which moves on by itself, the points keep 2 units apart.
    for (size_t i = 2; i < points.size(); ++i)
        EXPECT_NEAR(points[i - 1].position.x - points[i].position.x, 2, 0.01f) << i;
}

TEST_F(Trails, APauseStartsANewStrandAndOldPointsFadeAway) {
    load("trail.json");
    fly(0.3);
    trail().emitting = false;
    fly(0.2);
    ASSERT_EQ(ribbons().size(), 1u);
    const float left_at = ribbons()[0].points.front().position.x;
    EXPECT_LT(left_at, object("Trail").transform().position().x - 10) << "no longer follows";
    trail().emitting = true;
    fly(0.3);
    ASSERT_EQ(ribbons().size(), 2u) << "the gap is not bridged";
    // Newest strand first.
    EXPECT_GT(ribbons()[0].points.back().position.x, ribbons()[1].points.front().position.x + 10);
    trail().emitting = false;
    fly(1.05);
    EXPECT_TRUE(ribbons().empty()) << "every point lived its second";
}

TEST_F(Trails, TheLowQualityTrailIsShorterAndCoarser) {
    std::pair<size_t, float> seen[2];
    for (int quality : {1, 0}) {
        restart({});
        prefs().set_int(k_graphics_quality_key, quality);
        load("trail.json");
        fly(1.5);
        ASSERT_EQ(ribbons().size(), 1u);
        const auto& points = ribbons()[0].points;
        seen[quality] = {points.size(), points.front().position.x - points.back().position.x};
    }
    EXPECT_LT(seen[0].first * 3, seen[1].first) << "half the life, twice the spacing";
    EXPECT_NEAR(seen[0].second, seen[1].second / 2, 4.0f);
}

}  // namespace
}  // namespace rf
