// Vectors, quaternions, Euler angles and smoothing helpers on glm.
// Conventions: y up, z forward, x right (left-handed); degrees. Euler (x pitch, y heading, z bank)
// compose as bank about z, then pitch about x, then heading about y, all in the parent's frame.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rf {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA, 0..1 per channel; channels above 1 are kept (the display saturates).
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// x, y: corner; width, height: size. Which corner depends on the coordinate space using it.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool operator==(const Rect&) const = default;
};

constexpr float k_deg_to_rad = 0.017453292519943295f;
constexpr float k_rad_to_deg = 57.29577951308232f;

// Rotation from Euler angles in degrees.
Quat euler_to_quat(Vec3 euler_degrees);
// Euler angles in degrees, each in [0, 360).
Vec3 quat_to_euler(Quat q);
// Rotation that turns +z onto forward with +y as close to up as possible.
Quat look_rotation(Vec3 forward, Vec3 up = {0, 1, 0});

// a + (b - a) * t with t clamped to [0, 1].
float lerp(float a, float b, float t);
Vec3 lerp(Vec3 a, Vec3 b, float t);
// Angle difference b - a brought into (-180, 180].
float delta_angle(float a, float b);
// Turns angle a towards b along the shortest arc by t (clamped to [0, 1]).
float lerp_angle(float a, float b, float t);
// Spherical interpolation, t clamped to [0, 1].
Quat slerp(Quat a, Quat b, float t);
// Moves current towards target by at most max_delta, never past it.
float move_towards(float current, float target, float max_delta);
Vec3 move_towards(Vec3 current, Vec3 target, float max_delta);
float clamp01(float v);
// Angle in degrees (0..180) between two directions; 0 when either is zero.
float angle_between(Vec3 a, Vec3 b);

// Seedable random source for game code (one per engine; tests, bots and replays seed it).
// PCG32 (XSH RR) with its own range code: the same numbers from every compiler and standard
// library, which the recorded runs and their golden hashes rely on.
class Random {
  public:
    static constexpr uint64_t default_stream = 721347520444481703ull;
    explicit Random(uint64_t seed = 1) { this->seed(seed); }
    // PCG's own seeding (pcg32_srandom): a start state and one of 2^63 streams.
    void seed(uint64_t s, uint64_t stream = default_stream);
    uint32_t next();
    // Integer in [min, max), or min when the range is empty.
    int range(int min, int max);
    // Float in [min, max).
    float range(float min, float max);

  private:
    uint64_t state_ = 0;
    uint64_t increment_ = 1;
};

}  // namespace rf
