// Display settings from the Controls page: a frame-rate cap (or the battery saver: 30 frames a second
// and a lower resolution for the 3D scene) and the frame-time read-out, each under its own preference
// key. With neither stored the game paces and draws itself as it always did.
#pragma once
#include <cstdint>
#include <string_view>

namespace rf {

class Engine;
class Prefs;

struct DisplaySettings {
    static constexpr std::string_view cap_key = "FrameCap";
    static constexpr std::string_view frame_time_key = "ShowFrameTime";
    // Stored choices of the cap, in the order the page steps through them.
    enum Cap : int32_t { as_game = 0, fps30 = 1, fps60 = 2, unlimited = 3, battery_saver = 4, cap_count = 5 };
    // The battery saver's share of the screen's size per side for the 3D scene (the GUI stays sharp).
    static constexpr float battery_saver_scale = 0.5f;

    Cap cap = as_game;
    bool frame_time = false;

    static DisplaySettings load(const Prefs& prefs);
    void save(Prefs& prefs) const;
    // The clock's cap for this choice: 0 leaves the game's own target, -1 is unlimited.
    int clock_cap() const;
    // The renderer's scale for the 3D scene.
    float render_scale() const { return cap == battery_saver ? battery_saver_scale : 1.0f; }
    // Hands the settings to the clock and the renderer.
    void apply(Engine& engine) const;
};

// Loads and applies the stored display settings.
void apply_display_settings(Engine& engine);

}  // namespace rf
