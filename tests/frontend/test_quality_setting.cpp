// The graphics quality row of Settings: it shows medium until the player picks another preset, stores
// the pick under "GraphicsQuality", and the scenes drawn after it use that preset.
#include <fstream>

#include "menu_fixture.h"
#include "platform/render/render.h"
#include "platform/ui/text.h"

namespace rf::test {
namespace {

// Taps through the quality row and reads the renderer's last frame to see whether the chosen
// preset is really drawn. The stored values 0, 1 and 2 stand for low, medium and high, and a tap
// on high wraps round to low. The fixture writes a small outdoor scene for build index 2, and
// next_scene() loads it and steps twice before handing back the frame. The preset is checked both
// in the menu's own frame and in the scene loaded after it.
const std::string quality_switch = settings_page + "/QualitySwitch";

struct QualitySettingTest : MenuTest {
    QualitySettingTest() {
        prefs().set_int("claimcash", 1);
        // An outdoor stand-in for the gameplay scene: the presets change what it draws.
        std::ofstream(root / "scenes/stand_in_2.json")
            << R"({"objects": [{"name": "Scene2", "components": [{"type": "Environment"}, {"type": "Camera"}]}]})";
    }
    std::string shown_value() { return component<Text>(quality_switch + "/Value").text; }
    const RenderFrame& frame() { return engine().service<Renderer>().last_frame(); }
    // The stand-in scene's first frames.
    const RenderFrame& next_scene() {
        // EXPECT and not ASSERT, because a failed ASSERT returns without a value and so compiles
        // only in a void function.
        EXPECT_TRUE(scenes().load_now(2));
        step(2);
        return frame();
    }
};

TEST_F(QualitySettingTest, ShowsMediumByDefaultAndStoresNothingUntilTapped) {
    start_menu();
    tap(main_page + "/SettingsButton");
    EXPECT_EQ(shown_value(), "MEDIUM");
    // Opening the page and showing the default must not write it; the key appears with the first
    // tap.
    EXPECT_FALSE(prefs().has_key(k_graphics_quality_key));
    const RenderFrame& medium = next_scene();
    EXPECT_EQ(medium.lighting.shadow_size, 1024);
    // Medium and high share the shadow size of 1024, so the taps, 2 against 4, are what tells them
    // apart here.
    EXPECT_EQ(medium.lighting.shadow_taps, 2);
    EXPECT_TRUE(medium.antialias);
    EXPECT_TRUE(medium.lighting.clouds);
}

TEST_F(QualitySettingTest, EachTapStepsThePresetThatTheNextSceneDraws) {
    start_menu();
    tap(main_page + "/SettingsButton");
    struct Step {
        const char* shown;
        int stored, shadow_size;
        bool antialias, clouds;
    };
    // The order starts from the unstored medium: the first tap gives high, the second wraps to low
    // and the third is back at medium.
    const Step steps[] = {
        {"HIGH", 2, 1024, true, true}, {"LOW", 0, 0, false, false}, {"MEDIUM", 1, 1024, true, true}};
    for (const Step& s : steps) {
        tap(quality_switch);
        EXPECT_EQ(shown_value(), s.shown);
        EXPECT_EQ(prefs().get_int(k_graphics_quality_key), s.stored);
        // The menu's own frame already uses it.
        EXPECT_EQ(frame().lighting.shadow_size, s.shadow_size) << s.shown;
        EXPECT_EQ(frame().antialias, s.antialias) << s.shown;
        EXPECT_EQ(frame().lighting.clouds, s.clouds) << s.shown;
    }
    tap(quality_switch);
    const RenderFrame& high = next_scene();
    EXPECT_EQ(high.lighting.shadow_size, 1024);
    EXPECT_EQ(high.lighting.shadow_taps, 4) << "the high preset's softer edges";
    EXPECT_TRUE(high.antialias);
}

TEST_F(QualitySettingTest, LowAndMediumDrawTheSceneAtMostAt1280x720sPixels) {
    struct Case {
        int quality, width, height;
        float scale;
    };
    // 1280 x 720 = 921600 pixels; 2340 x 1080 holds 2.74 times as many.
    const Case cases[] = {{0, 1280, 720, 1},       {1, 1280, 720, 1},       {2, 1280, 720, 1},
                          {0, 2340, 1080, 0.604f}, {1, 2340, 1080, 0.604f}, {2, 2340, 1080, 1},
                          {1, 1080, 2340, 0.604f}, {1, 1024, 768, 1},       {1, 800, 600, 1}};
    for (const Case& c : cases) {
        // Written straight to the store, without the menu, and before the load, so the scene is
        // drawn with it.
        prefs().set_int(k_graphics_quality_key, c.quality);
        engine().service<Screen>().set_size(c.width, c.height);
        const RenderFrame& f = next_scene();
        EXPECT_NEAR(f.render_scale, c.scale, 0.001f) << c.quality << " at " << c.width << "x" << c.height;
        if (c.quality < 2) {
            // The extra 0.1 percent allows for rounding, since the scaled size comes out almost
            // exactly at the limit.
            EXPECT_LE(float(c.width) * float(c.height) * f.render_scale * f.render_scale,
                      1280.0f * 720 * 1.001f);
        }
        // Low is never smoothed, and medium only at full scale. High keeps scale 1 even at 2340 x
        // 1080, so it stays smoothed there.
        EXPECT_EQ(f.antialias, c.quality > 0 && c.scale == 1) << "a stretched scene is not smoothed";
    }
}

TEST_F(QualitySettingTest, AStoredValueOutOfRangeIsBroughtIntoRange) {
    // 7 is clamped to 2 and does not wrap, which would give 7 % 3 = 1, medium. The next tap then
    // steps from high to low and stores 0.
    prefs().set_int(k_graphics_quality_key, 7);
    start_menu();
    tap(main_page + "/SettingsButton");
    EXPECT_EQ(shown_value(), "HIGH");
    tap(quality_switch);
    EXPECT_EQ(shown_value(), "LOW");
    EXPECT_EQ(prefs().get_int(k_graphics_quality_key), 0);
}

}  // namespace
}  // namespace rf::test
