// The Controls page: buttons step or flip one setting each; the labels show what is stored.
#include "frontend/controls_page.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "aircraft/accelerometer_calibrator.h"
#include "audio/play_sound.h"
#include "platform/services/prefs_service.h"
#include "replay/ghost.h"

namespace rf {
namespace {
// Rounds to the nearest whole percent instead of truncating, so a float sum that lands just below
// its step, such as 1.0499999, still reads 105 %.
std::string percent(float v) {
    return std::to_string(int(std::lround(v * 100))) + " %";
}
const char* on_off(bool on) {
    return on ? "ON" : "OFF";
}
// A label reference that is not set is skipped, so a page without one of the rows still works.
void set(const Ref<Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}
}  // namespace

// Fills the labels from the stored settings each time the page is enabled, so changes made
// elsewhere while it was off show up.
void ControlsPage::on_enable() {
    show_values();
}

// Swaps the two pages: Settings goes off before this page's own object comes on. The Settings
// reference may be unset, and then only this page is switched.
void ControlsPage::openControls() {
    PlaySound::Instance().PlayButtonSound();
    if (settingsPanel) settingsPanel->set_active(false);
    object().set_active(true);
}

void ControlsPage::closeControls() {
    PlaySound::Instance().PlayButtonSound();
    object().set_active(false);
    if (settingsPanel) settingsPanel->set_active(true);
}

// The shared end of each control change. Saving has to come before the refresh, because
// show_values reads the preferences again and does not look at s. The click is played here, so
// callers must not play it too.
void ControlsPage::store(ControlSettings s) {
    PlaySound::Instance().PlayButtonSound();
    s.save(engine().service<Prefs>());
    show_values();
}

namespace {
// Loads afresh on each call, as the page keeps no copy of its own. A handler changes one field of
// the result and stores the whole set, which carries the other settings over unchanged.
ControlSettings current(Engine& engine) {
    return ControlSettings::load(engine.service<Prefs>());
}
}  // namespace

// The delta is in hundredths and the result stays within 0.5 to 2.0: a stored 1.98 with a delta of
// 5 gives 2.03, which is held at 2.0 and shown as 200 %.
void ControlsPage::changeRate(int32_t delta) {
    ControlSettings s = current(engine());
    s.rate = std::clamp(s.rate + float(delta) / 100, 0.5f, 2.0f);
    store(s);
}

void ControlsPage::changeExpo(int32_t delta) {
    ControlSettings s = current(engine());
    s.expo = std::clamp(s.expo + float(delta) / 100, 0.0f, 1.0f);
    store(s);
}

// Runs from 0 to 0.5, so the label goes no higher than 50 %.
void ControlsPage::changeDeadZone(int32_t delta) {
    ControlSettings s = current(engine());
    s.dead_zone = std::clamp(s.dead_zone + float(delta) / 100, 0.0f, 0.5f);
    store(s);
}

void ControlsPage::toggleInvert() {
    ControlSettings s = current(engine());
    s.invert_pitch = !s.invert_pitch;
    store(s);
}

void ControlsPage::toggleSide() {
    ControlSettings s = current(engine());
    s.stick_left = !s.stick_left;
    store(s);
}

void ControlsPage::toggleTilt() {
    ControlSettings s = current(engine());
    s.tilt = !s.tilt;
    // s is passed by value, so it still holds the new state for the test below; switching tilt off
    // leaves the calibration alone.
    store(s);
    // Tilt steers from the pose the device is held in when it is switched on.
    if (s.tilt) AccelerometerCalibrator::Calliberate();
}

void ControlsPage::toggleHandling() {
    ControlSettings s = current(engine());
    s.aircraft_handling = !s.aircraft_handling;
    store(s);
}

// Changes no setting, so it skips store, plays the click itself and has no label to refresh.
void ControlsPage::recentreTilt() {
    PlaySound::Instance().PlayButtonSound();
    AccelerometerCalibrator::Calliberate();
}

// Unlike the control settings, these are also applied to the running engine, so a new cap or
// read-out takes effect without leaving the page.
void ControlsPage::store(DisplaySettings s) {
    PlaySound::Instance().PlayButtonSound();
    s.save(engine().service<Prefs>());
    s.apply(engine());
    show_values();
}

void ControlsPage::nextFrameCap() {
    DisplaySettings s = DisplaySettings::load(engine().service<Prefs>());
    // Steps to the next choice and wraps from the last back to the first.
    s.cap = DisplaySettings::Cap((s.cap + 1) % DisplaySettings::cap_count);
    store(s);
}

void ControlsPage::toggleFrameTime() {
    DisplaySettings s = DisplaySettings::load(engine().service<Prefs>());
    s.frame_time = !s.frame_time;
    store(s);
}

void ControlsPage::toggleGhost() {
    PlaySound::Instance().PlayButtonSound();
    Prefs& prefs = engine().service<Prefs>();
    // The key records that the ghost is hidden: 1 hides it and any other value shows it, so the
    // label below tests for not 1.
    prefs.set_int(Ghost::hidden_key, prefs.get_int(Ghost::hidden_key) == 1 ? 0 : 1);
    show_values();
}

void ControlsPage::show_values() {
    const ControlSettings s = current(engine());
    set(rateValue, percent(s.rate));
    set(expoValue, percent(s.expo));
    set(deadZoneValue, percent(s.dead_zone));
    set(invertValue, on_off(s.invert_pitch));
    set(sideValue, s.stick_left ? "LEFT" : "RIGHT");
    set(tiltValue, on_off(s.tilt));
    set(handlingValue, on_off(s.aircraft_handling));
    const DisplaySettings d = DisplaySettings::load(engine().service<Prefs>());
    // Indexed by the Cap value, so the texts must keep the enum's order and a new cap needs an
    // entry here. Loading replaces out-of-range numbers, which keeps the index inside the table.
    static const char* const caps[] = {"AUTO", "30 FPS", "60 FPS", "UNLIMITED", "BATTERY SAVER"};
    set(capValue, caps[d.cap]);
    set(frameTimeValue, on_off(d.frame_time));
    set(ghostValue, on_off(engine().service<Prefs>().get_int(Ghost::hidden_key) != 1));
}

void ControlsPage::bind(TypeBuilder<ControlsPage>& t) {
    t.field("settingsPanel", &ControlsPage::settingsPanel)
        .field("rateValue", &ControlsPage::rateValue)
        .field("expoValue", &ControlsPage::expoValue)
        .field("deadZoneValue", &ControlsPage::deadZoneValue)
        .field("invertValue", &ControlsPage::invertValue)
        .field("sideValue", &ControlsPage::sideValue)
        .field("tiltValue", &ControlsPage::tiltValue)
        .field("handlingValue", &ControlsPage::handlingValue)
        .field("capValue", &ControlsPage::capValue)
        .field("frameTimeValue", &ControlsPage::frameTimeValue)
        .field("ghostValue", &ControlsPage::ghostValue);
    // The handlers are registered by name; a new button handler has to be added here as well as to
    // the class.
    t.method("openControls", &ControlsPage::openControls)
        .method("closeControls", &ControlsPage::closeControls)
        .method("changeRate", &ControlsPage::changeRate)
        .method("changeExpo", &ControlsPage::changeExpo)
        .method("changeDeadZone", &ControlsPage::changeDeadZone)
        .method("toggleInvert", &ControlsPage::toggleInvert)
        .method("toggleSide", &ControlsPage::toggleSide)
        .method("toggleTilt", &ControlsPage::toggleTilt)
        .method("toggleHandling", &ControlsPage::toggleHandling)
        .method("recentreTilt", &ControlsPage::recentreTilt)
        .method("nextFrameCap", &ControlsPage::nextFrameCap)
        .method("toggleFrameTime", &ControlsPage::toggleFrameTime)
        .method("toggleGhost", &ControlsPage::toggleGhost);
}
RF_COMPONENT(ControlsPage)

}  // namespace rf
