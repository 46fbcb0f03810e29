// The key help that F1 (or a pad's Back) shows over the flight: every key and pad button the
// aircraft answers to.
#include <utility>

#include "aircraft/heli_controller.h"
#include "platform/render/gui.h"

namespace rf {
namespace {
// These are labels only; a change to the key bindings has to be repeated here by hand. The box
// grows with the number of rows.
constexpr std::pair<const char*, const char*> k_keys[] = {
    {"Arrows or W A S D", "steer (up dives, down climbs)"},
    {"E or Left Shift", "throttle up"},
    {"Q or Left Ctrl", "throttle down"},
    {"Space", "boost on or off"},
    {"X (hold)", "slow down"},
    {"C", "next camera"},
    {"T", "re-centre tilt steering"},
    {"P or Escape", "pause"},
    {"F2", "autopilot"},
    {"F1", "hide this help"},
};
constexpr const char* k_pad =
    "Game pad: left stick steers, triggers set the throttle, Y boost,\n"
    "X hold, Start pause, RB camera, LB re-centre tilt, Back this help";
constexpr float k_line = 28;
}  // namespace

void HeliController::on_gui() {
    if (!help_shown_) return;
    // The extra 2.5 rows are a half-line gap and two lines of pad text. Ten keys give 12.5 * 28 +
    // 40 = 390 pixels, which leaves 20 free above and below the text.
    constexpr float rows = std::size(k_keys) + 2.5f;
    const float w = 640, h = rows * k_line + 40;
    const Rect box{(float(gui::screen_width()) - w) * 0.5f, 60, w, h};
    gui::set_color({0.02f, 0.04f, 0.08f, 0.85f});
    gui::draw_box(box);
    gui::set_color({0.92f, 0.94f, 1, 1});
    float y = box.y + 20;
    for (auto [key, action] : k_keys) {
        gui::draw_text({box.x + 24, y, 240, k_line}, key, 24);
        // The second column starts at 270 and is 640 - 294 = 346 wide, so it ends 24 short of the
        // right edge, matching the left margin.
        gui::draw_text({box.x + 270, y, w - 294, k_line}, action, 24);
        y += k_line;
    }
    gui::set_color({0.75f, 0.8f, 0.9f, 1});
    gui::draw_text({box.x + 24, y + 0.5f * k_line, w - 48, 2 * k_line}, k_pad, 20);
}

}  // namespace rf
