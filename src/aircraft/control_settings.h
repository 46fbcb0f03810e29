// The player's control settings from the Controls page: response curve, inversion, dead zone, stick
// side, tilt steering and per-aircraft handling. Every value sits under its own preference key; with
// none of them stored the controls behave as they always did.
#pragma once
#include <string_view>

#include "platform/core/math.h"

namespace rf {

class Prefs;

struct ControlSettings {
    // Preference keys; rate, expo and dead zone are stored in percent.
    static constexpr std::string_view rate_key = "ControlRate";
    static constexpr std::string_view expo_key = "ControlExpo";
    static constexpr std::string_view invert_key = "ControlInvertPitch";
    static constexpr std::string_view dead_zone_key = "ControlDeadZone";
    static constexpr std::string_view stick_left_key = "ControlStickLeft";
    static constexpr std::string_view tilt_key = "ControlTilt";
    static constexpr std::string_view handling_key = "ControlAircraftHandling";

    // Stick gain: 1 leaves the stick as it is; 0.5 to 2.
    float rate = 1;
    // Share of the cubic in the curve: 0 linear, 1 fully cubic (fine control near the centre).
    float expo = 0;
    bool invert_pitch = false;
    // Inputs below this magnitude count as none; 0 to 0.5.
    float dead_zone = 0;
    bool stick_left = false;
    bool tilt = false;
    bool aircraft_handling = false;

    // Values out of range are brought into it.
    static ControlSettings load(const Prefs& prefs);
    void save(Prefs& prefs) const;

    // The stick the aircraft flies by from a raw stick (-1..1 each axis): dead zone, curve, rate, inversion.
    // y stays within -1..1; x may reach the rate.
    Vec2 shape(Vec2 raw) const;
    bool is_default() const;
};

}  // namespace rf
