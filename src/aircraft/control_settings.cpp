// Control settings: stored in percent under their own keys, applied to every input the same way.
#include "aircraft/control_settings.h"

#include <algorithm>
#include <cmath>

#include "platform/services/prefs_service.h"

namespace rf {
namespace {
float percent(const Prefs& prefs, std::string_view key, float fallback, float low, float high) {
    // A missing key returns the fallback as it is; a stored 250 for the rate becomes 2.5 and is
    // cut to 2.
    if (!prefs.has_key(key)) return fallback;
    return std::clamp(float(prefs.get_int(key)) / 100.0f, low, high);
}

float shape_axis(float v, const ControlSettings& s) {
    const float magnitude = std::abs(v);
    if (magnitude < s.dead_zone || magnitude == 0) return 0;
    // Rescaled past the dead zone so that full deflection stays full.
    float m = std::min((magnitude - s.dead_zone) / (1 - s.dead_zone), 1.0f);
    // Blends a straight line with a cube, which softens the centre and keeps 0 and 1 in place: m
    // 0.5 with expo 0.5 gives 0.25 + 0.0625 = 0.3125.
    m = (1 - s.expo) * m + s.expo * m * m * m;
    return std::copysign(m * s.rate, v);
}
}  // namespace

ControlSettings ControlSettings::load(const Prefs& prefs) {
    ControlSettings s;
    s.rate = percent(prefs, rate_key, 1, 0.5f, 2);
    s.expo = percent(prefs, expo_key, 0, 0, 1);
    s.dead_zone = percent(prefs, dead_zone_key, 0, 0, 0.5f);
    s.invert_pitch = prefs.get_int(invert_key) != 0;
    s.stick_left = prefs.get_int(stick_left_key) != 0;
    s.tilt = prefs.get_int(tilt_key) != 0;
    s.aircraft_handling = prefs.get_int(handling_key) != 0;
    return s;
}

void ControlSettings::save(Prefs& prefs) const {
    // Rounded, since a cast alone would drop a percent when the product lands just below a whole
    // number.
    prefs.set_int(rate_key, int32_t(std::lround(rate * 100)));
    prefs.set_int(expo_key, int32_t(std::lround(expo * 100)));
    prefs.set_int(dead_zone_key, int32_t(std::lround(dead_zone * 100)));
    prefs.set_int(invert_key, invert_pitch);
    prefs.set_int(stick_left_key, stick_left);
    prefs.set_int(tilt_key, tilt);
    prefs.set_int(handling_key, aircraft_handling);
}

Vec2 ControlSettings::shape(Vec2 raw) const {
    if (is_default()) return raw;  // bit for bit what the stick gives
    Vec2 out{shape_axis(raw.x, *this), shape_axis(raw.y, *this)};
    // A rate of 2 can push y to 2, so y is cut back to -1..1 after the inversion.
    out.y = std::clamp(invert_pitch ? -out.y : out.y, -1.0f, 1.0f);
    return out;
}

bool ControlSettings::is_default() const {
    // Exact comparison works because load turns 100 into exactly 1 and 0 into 0. The other
    // switches do not affect shape.
    return rate == 1 && expo == 0 && dead_zone == 0 && !invert_pitch;
}

}  // namespace rf
