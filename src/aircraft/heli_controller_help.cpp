// The key help that F1 (or a pad's Back) shows over the flight: every key and pad button the
// aircraft answers to.
#include "aircraft/heli_controller.h"
#include "platform/render/gui.h"

namespace rf {
namespace {
constexpr const char* k_help =
    "Arrows or W A S D   steer (up dives, down climbs)\n"
    "E or Left Shift     throttle up\n"
    "Q or Left Ctrl      throttle down\n"
    "Space               boost on or off\n"
    "X (hold)            slow down\n"
    "C                   next camera\n"
    "T                   re-centre tilt steering\n"
    "P or Escape         pause\n"
    "F2                  autopilot\n"
    "F1                  hide this help\n"
    "Pad: left stick steers, triggers throttle, Y boost, X hold,\n"
    "     Start pause, RB camera, LB re-centre tilt, Back help";
}  // namespace

void HeliController::on_gui() {
    if (!help_shown_) return;
    const float w = 600, h = 12 * 30 + 40;
    const Rect box{(float(gui::screen_width()) - w) * 0.5f, 60, w, h};
    gui::set_color({0.02f, 0.04f, 0.08f, 0.85f});
    gui::draw_box(box);
    gui::set_color({0.92f, 0.94f, 1, 1});
    gui::draw_text({box.x + 24, box.y + 20, w - 48, h - 40}, k_help, 26);
}

}  // namespace rf
