// Euler conversions follow R = Ry(heading) * Rx(pitch) * Rz(bank).
#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

namespace rf {
namespace {
// Converts between Euler degrees and quaternions, and supplies interpolation, stepping and angle
// helpers plus a seeded integer generator. The interpolators share clamp01, so they cannot
// overshoot, and the angle ones build on delta_angle. Random keeps its whole state in two
// integers; both range() overloads draw from next(), so the order of calls decides the numbers.
float wrap360(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0) w += 360.0f;
    // A tiny negative such as -0.000001 plus 360 rounds to exactly 360 in a float, which must
    // become 0.
    if (w >= 360.0f) w -= 360.0f;
    return w + 0.0f;  // no negative zero
}
}  // namespace

// A zero angle is an exact identity factor, so leaving it out changes no bit of the result and a
// turn about one axis (props, headings) costs one sincos and no product.
Quat euler_to_quat(Vec3 e) {
    Quat q(1, 0, 0, 0);
    bool any = false;
    const auto turn = [&](float degrees, Vec3 axis) {
        if (degrees == 0) return;
        Quat t = glm::angleAxis(degrees * k_deg_to_rad, axis);
        // The right-hand factor acts on a vector first, so bank is applied first and heading last.
        q = any ? q * t : t;
        any = true;
    };
    turn(e.y, Vec3(0, 1, 0));
    turn(e.x, Vec3(1, 0, 0));
    turn(e.z, Vec3(0, 0, 1));
    return q;
}

Vec3 quat_to_euler(Quat q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row].
    float m12 = m[2][1], m10 = m[0][1], m11 = m[1][1], m02 = m[2][0], m22 = m[2][2];
    // Rounding can push the element just past 1, where asin would return NaN.
    float x = std::asin(std::clamp(-m12, -1.0f, 1.0f));
    float y, z;
    if (std::abs(m12) < 0.9999f) {
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else {  // gimbal lock: put all of the turn into the heading
        // Near 90 degrees of pitch, m02 and m22 both shrink to about zero, and heading and bank
        // turn about the same line. With bank taken as 0, the first column still gives the
        // heading.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap360(x * k_rad_to_deg), wrap360(y * k_rad_to_deg), wrap360(z * k_rad_to_deg)};
}

Quat look_rotation(Vec3 forward, Vec3 up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    // With up parallel to forward the cross product vanishes, so another axis stands in: x, or z
    // when forward already lies mostly along x.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 0, 1), f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * clamp01(t);
}

float delta_angle(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    // From 350 to 10 the difference is -340, which becomes 20.
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

float lerp_angle(float a, float b, float t) {
    // The result is not wrapped: halfway from 350 to 10 is 360.
    return a + delta_angle(a, b) * clamp01(t);
}

Quat slerp(Quat a, Quat b, float t) {
    return glm::slerp(a, b, clamp01(t));
}

float move_towards(float current, float target, float max_delta) {
    if (std::abs(target - current) <= max_delta) return target;
    return current + (target > current ? max_delta : -max_delta);
}

Vec3 move_towards(Vec3 current, Vec3 target, float max_delta) {
    Vec3 d = target - current;
    float dist = glm::length(d);
    if (dist <= max_delta || dist == 0.0f) return target;
    return current + d / dist * max_delta;
}

float angle_between(Vec3 a, Vec3 b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-12f || lb < 1e-12f) return 0;
    return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * k_rad_to_deg;
}

namespace {
constexpr uint64_t k_pcg_multiplier = 6364136223846793005ull;
}  // namespace

void Random::seed(uint64_t s, uint64_t stream) {
    state_ = 0;
    // The increment must be odd for the generator to run through its full period.
    increment_ = (stream << 1u) | 1u;
    next();
    state_ += s;
    next();
}

uint32_t Random::next() {
    const uint64_t old = state_;
    state_ = old * k_pcg_multiplier + increment_;
    const auto xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    const auto rot = uint32_t(old >> 59u);
    // When rot is 0 the mask turns a shift by 32, undefined for 32 bits, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    // Rejection keeps every value equally likely: drop the low remainder of 2^32.
    const uint32_t span = uint32_t(int64_t(max) - int64_t(min));
    // Unsigned negation makes this 2^32 mod span. For a span of 6 it is 4, so draws 0 to 3 are
    // rejected and the rest divide evenly by 6.
    const uint32_t threshold = uint32_t(-span) % span;
    uint32_t r = next();
    while (r < threshold) r = next();
    return int(int64_t(min) + int64_t(r % span));
}

float Random::range(float min, float max) {
    if (max <= min) return min;
    const float unit = float(next() >> 8) * (1.0f / 16777216.0f);  // 24 bits: exact in a float
    // Rounding in the sum can reach max, so the result is capped at the float just below it.
    return std::min(min + (max - min) * unit, std::nextafter(max, min));
}

}  // namespace rf
