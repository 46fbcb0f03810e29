/*
 * Checks the angle, smoothing, rotation and random number helpers against values worked out by
 * hand. Rotations are tested by turning a known axis and looking at where it lands, which fixes
 * the sign and order conventions: +z is forward, +y is up, and angles are in degrees. The random
 * tests pin both the exact number sequence and the limits of each range.
 */
#include <gtest/gtest.h>

#include "platform/core/math.h"

namespace rf {
namespace {

constexpr float k_eps = 1e-4f;

void expect_near(Vec3 a, Vec3 b, float eps = k_eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Euler, HeadingNinetyTurnsForwardToPlusX) {
    expect_near(euler_to_quat({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});
}

// The sine of 10 degrees is about 0.174, so 0.17 checks the direction and nearly the full size of
// the tilt.
TEST(Euler, NegativePitchRaisesTheNose) {
    Vec3 forward = euler_to_quat({-10, 0, 0}) * Vec3(0, 0, 1);
    EXPECT_GT(forward.y, 0.17f);
    Vec3 down = euler_to_quat({10, 0, 0}) * Vec3(0, 0, 1);
    EXPECT_LT(down.y, -0.17f);
}

TEST(Euler, BankAppliesFirstThenPitchThenHeading) {
    // Bank 90 turns right (+x) onto up (+y) about z; a heading applied after it leaves up alone.
    expect_near(euler_to_quat({0, 0, 90}) * Vec3(1, 0, 0), {0, 1, 0});
    expect_near(euler_to_quat({0, 90, 90}) * Vec3(1, 0, 0), {0, 1, 0});
}

TEST(Euler, ReadBackLiesInZeroTo360AndRoundTrips) {
    const Vec3 cases[] = {{-10, 0, 0}, {30, -45, 20}, {0, 350, -5}, {80, 200, 170}, {0, 0, 0}, {359, 1, 181}};
    for (Vec3 e : cases) {
        Vec3 back = quat_to_euler(euler_to_quat(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Compares rotations and not angles, since different angle triples can describe one
        // rotation. The absolute value is needed because a quaternion and its negative are the
        // same rotation.
        Quat a = euler_to_quat(e), b = euler_to_quat(back);
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << " " << e.y << " " << e.z;
    }
    // Minus 10 comes back as 350, inside the promised range.
    expect_near(quat_to_euler(euler_to_quat({-10, 0, 0})), {350, 0, 0}, 1e-3f);
}

TEST(Smoothing, LerpClampsItsFactor) {
    EXPECT_FLOAT_EQ(lerp(0, 10, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(lerp(0, 10, 2.0f), 10.0f);
    EXPECT_FLOAT_EQ(lerp(0, 10, -1.0f), 0.0f);
}

TEST(Smoothing, AngleLerpTakesTheShortestArc) {
    // The result is not wrapped: from 350 the short way to 10 is +20, so half of it gives 360. The
    // next line goes 10 - 10 = 0.
    EXPECT_NEAR(lerp_angle(350, 10, 0.5f), 360.0f, k_eps);  // passes 0, not 180
    EXPECT_NEAR(lerp_angle(10, 350, 0.5f), 0.0f, k_eps);
    // 270 lies 90 degrees backwards from 0, so even a full step ends at -90 and not at 270.
    EXPECT_NEAR(lerp_angle(0, 270, 1.0f), -90.0f, k_eps);
    EXPECT_FLOAT_EQ(delta_angle(0, 180), 180.0f);  // (-180, 180]
    // Both half turns give +180, because -180 is outside the range.
    EXPECT_FLOAT_EQ(delta_angle(0, -180), 180.0f);
}

TEST(Smoothing, MoveTowardsNeverOvershoots) {
    EXPECT_FLOAT_EQ(move_towards(0, 1, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(move_towards(0.9f, 1, 0.3f), 1.0f);
    expect_near(move_towards(Vec3(0), Vec3(0, 0, 10), 4), {0, 0, 4});
    expect_near(move_towards(Vec3(0), Vec3(0, 0, 3), 4), {0, 0, 3});
}

TEST(LookRotation, TurnsForwardOntoTheDirection) {
    Vec3 dir = glm::normalize(Vec3(3, -2, 5));
    expect_near(look_rotation(dir) * Vec3(0, 0, 1), dir);
    Vec3 up = look_rotation({1, 0, 0}) * Vec3(0, 1, 0);
    expect_near(up, {0, 1, 0});
}

// The two generators must make the same calls in the same order to stay in step. Integer ranges
// leave out the upper bound, so range(0, 3) gives 0 to 2.
TEST(RandomSource, SameSeedSameSequenceAndRangesHold) {
    Random a(7), b(7);
    for (int i = 0; i < 100; ++i) {
        int x = a.range(0, 3);
        EXPECT_EQ(x, b.range(0, 3));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 3);
        float f = a.range(2.0f, 4.0f);
        EXPECT_EQ(f, b.range(2.0f, 4.0f));
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 4.0f);
    }
    // An empty range returns its lower bound.
    EXPECT_EQ(a.range(5, 5), 5);
}

// The reference PCG32's published first outputs (pcg32_srandom(42, 54)): recorded runs replay
// only if every build draws these very numbers.
TEST(RandomSource, IsThePublishedPcg32) {
    Random r;
    r.seed(42, 54);
    for (uint32_t expected : {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu})
        EXPECT_EQ(r.next(), expected);
}

TEST(RandomSource, RangesCoverEveryValueAndStayInside) {
    Random r(3);
    int seen[5] = {};
    // Adding 2 maps the values -2 to 2 onto the slots 0 to 4; a value outside the range would
    // write past the array.
    for (int i = 0; i < 5000; ++i) ++seen[r.range(-2, 3) + 2];
    // 5000 draws over five values have a standard deviation of about 28, so 850 is some five
    // deviations below the mean. With a fixed seed the counts are the same on each run.
    for (int n : seen) EXPECT_GT(n, 850);  // about 1000 each
    for (int i = 0; i < 1000; ++i) {
        float f = r.range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LT(f, 1.0f);
    }
}

}  // namespace
}  // namespace rf
