// The Controls page behind Settings: each row steps or flips its setting, stores it under its own
// preference key, and the label shows the stored value.
#include "aircraft/control_settings.h"
#include "frontend/display_settings.h"
#include "menu_fixture.h"
#include "platform/render/render.h"
#include "platform/ui/text.h"
#include "replay/ghost.h"

namespace rf::test {
namespace {

const std::string controls_page = canvas + "ControlsPanel";

struct ControlsPageTest : MenuTest {
    ControlsPageTest() { prefs().set_int("claimcash", 1); }
    // The row may be a nested path such as "InvertSwitch/Value". A path without an object or
    // without a Text throws, which fails the test instead of giving an empty label.
    std::string value(const std::string& row) { return component<Text>(controls_page + "/" + row).text; }
    // Goes through real taps, each of which also runs a frame. A failed ASSERT inside tap leaves
    // just tap itself, so the lines after it still run and may report further failures.
    void open() {
        start_menu();
        tap(main_page + "/SettingsButton");
        tap(settings_page + "/ControlsButton");
    }
};

TEST_F(ControlsPageTest, OpensFromSettingsShowsTheDefaultsAndGoesBack) {
    open();
    EXPECT_TRUE(shown(controls_page));
    EXPECT_FALSE(shown(settings_page));
    EXPECT_EQ(value("RateValue"), "100 %");
    EXPECT_EQ(value("ExpoValue"), "0 %");
    EXPECT_EQ(value("DeadZoneValue"), "0 %");
    EXPECT_EQ(value("InvertSwitch/Value"), "OFF");
    EXPECT_EQ(value("SideSwitch/Value"), "RIGHT");
    EXPECT_EQ(value("TiltSwitch/Value"), "OFF");
    EXPECT_EQ(value("HandlingSwitch/Value"), "OFF");
    EXPECT_FALSE(prefs().has_key(ControlSettings::rate_key)) << "looking stores nothing";
    tap(controls_page + "/BackButton");
    EXPECT_FALSE(shown(controls_page));
    EXPECT_TRUE(shown(settings_page));
}

// On by default (no key stored), as the ghost itself is; each tap flips the key the ghost reads.
TEST_F(ControlsPageTest, TheGhostSwitchStoresTheKeyTheGhostReads) {
    open();
    EXPECT_EQ(value("GhostSwitch/Value"), "ON");
    // The key says hidden while the label says shown, so the two are opposites: ON with no key,
    // OFF stores 1, and the next tap stores 0 and does not remove the key.
    EXPECT_FALSE(prefs().has_key(Ghost::hidden_key));
    tap(controls_page + "/GhostSwitch");
    EXPECT_EQ(value("GhostSwitch/Value"), "OFF");
    EXPECT_EQ(prefs().get_int(Ghost::hidden_key), 1);
    tap(controls_page + "/GhostSwitch");
    EXPECT_EQ(value("GhostSwitch/Value"), "ON");
    EXPECT_EQ(prefs().get_int(Ghost::hidden_key), 0);
}

TEST_F(ControlsPageTest, EachRowStoresItsSettingAndShowsIt) {
    open();
    tap(controls_page + "/RateUp");
    tap(controls_page + "/RateUp");
    EXPECT_EQ(value("RateValue"), "120 %");
    EXPECT_EQ(prefs().get_int(ControlSettings::rate_key), 120);
    // One step up and two down would end below zero; the second one down has to stop at 0.
    tap(controls_page + "/ExpoUp");
    tap(controls_page + "/ExpoDown");
    tap(controls_page + "/ExpoDown");
    EXPECT_EQ(value("ExpoValue"), "0 %") << "kept within its range";
    for (int i = 0; i < 8; ++i) tap(controls_page + "/DeadZoneUp");
    EXPECT_EQ(value("DeadZoneValue"), "50 %") << "at most half the travel";
    tap(controls_page + "/InvertSwitch");
    tap(controls_page + "/SideSwitch");
    tap(controls_page + "/TiltSwitch");
    tap(controls_page + "/HandlingSwitch");
    EXPECT_EQ(value("InvertSwitch/Value"), "ON");
    EXPECT_EQ(value("SideSwitch/Value"), "LEFT");
    // Loading afresh from the preferences proves that the values were stored, and not just held by
    // the page. The rate is kept as a whole percentage and loaded as a factor, so 120 becomes 1.2.
    const ControlSettings s = ControlSettings::load(prefs());
    EXPECT_EQ(s.rate, 1.2f);
    EXPECT_EQ(s.dead_zone, 0.5f);
    EXPECT_TRUE(s.invert_pitch && s.stick_left && s.tilt && s.aircraft_handling);
    tap(controls_page + "/InvertSwitch");
    EXPECT_FALSE(ControlSettings::load(prefs()).invert_pitch);
}

TEST_F(ControlsPageTest, TheFrameCapOverridesTheGamesRateOnlyWhenPicked) {
    open();
    Clock& clock = engine().clock();
    // This is the game's own request. The paced rate equals it while the switch is on AUTO and
    // follows the picked cap otherwise, and the request itself stays at 60 throughout.
    clock.set_target_frame_rate(60);  // as the flight asks for
    EXPECT_EQ(value("FrameCapSwitch/Value"), "AUTO");
    EXPECT_EQ(clock.paced_frame_rate(), 60);
    struct Step {
        const char* shown_as;
        int paced;
        float render_scale;  // the battery saver draws the 3D scene smaller too
        bool antialias;      // and stretches it without the smoothing pass
    };
    // The rows are in the order the switch goes through, one tap each, so they cannot be
    // rearranged. A paced rate of 0 stands for no limit, and the fifth tap comes back to AUTO.
    const Step steps[] = {{"30 FPS", 30, 1, true},
                          {"60 FPS", 60, 1, true},
                          {"UNLIMITED", 0, 1, true},
                          {"BATTERY SAVER", 30, 0.5f, false},
                          {"AUTO", 60, 1, true}};
    for (auto [shown_as, paced, render_scale, antialias] : steps) {
        // The tap runs a frame after the click, so the last frame read below was already drawn
        // with the new setting.
        tap(controls_page + "/FrameCapSwitch");
        EXPECT_EQ(value("FrameCapSwitch/Value"), shown_as);
        EXPECT_EQ(clock.paced_frame_rate(), paced) << shown_as;
        EXPECT_EQ(engine().service<Renderer>().last_frame().render_scale, render_scale) << shown_as;
        EXPECT_EQ(engine().service<Renderer>().last_frame().antialias, antialias) << shown_as;
    }
    EXPECT_EQ(clock.target_frame_rate(), 60) << "the game's own request is kept";
    // The sixth tap starts the round again at 30 FPS, and the load shows that the choice was
    // stored.
    tap(controls_page + "/FrameCapSwitch");
    EXPECT_EQ(DisplaySettings::load(prefs()).cap, DisplaySettings::fps30);
}

TEST_F(ControlsPageTest, TheFrameTimeReadOutShowsWhenSwitchedOn) {
    open();
    // Gives the first overlay text containing " fps", or an empty string when there is none. The
    // search minds upper and lower case, so the switch's own "30 FPS" style of label does not
    // match.
    auto read_out = [&] {
        for (const OverlayItem& item : engine().service<Renderer>().last_frame().overlay)
            if (auto* t = std::get_if<OverlayText>(&item); t && t->text.find(" fps") != std::string::npos)
                return t->text;
        return std::string();
    };
    EXPECT_EQ(read_out(), "");
    tap(controls_page + "/FrameTimeSwitch");
    step();
    // Frames are a sixtieth of a second here, and 1000 / 60 rounds to 16.7 ms.
    EXPECT_EQ(read_out(), "16.7 ms  60 fps");
    EXPECT_EQ(prefs().get_int(DisplaySettings::frame_time_key), 1);
}

}  // namespace
}  // namespace rf::test
