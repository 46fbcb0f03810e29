// The graphics quality row of Settings: it shows medium until the player picks another preset, stores
// the pick under "GraphicsQuality", and the scenes drawn after it use that preset.
#include <fstream>

#include "menu_fixture.h"
#include "platform/render/render.h"
#include "platform/ui/text.h"

namespace rf::test {
namespace {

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
        EXPECT_TRUE(scenes().load_now(2));
        step(2);
        return frame();
    }
};

TEST_F(QualitySettingTest, ShowsMediumByDefaultAndStoresNothingUntilTapped) {
    start_menu();
    tap(main_page + "/SettingsButton");
    EXPECT_EQ(shown_value(), "MEDIUM");
    EXPECT_FALSE(prefs().has_key(k_graphics_quality_key));
    const RenderFrame& medium = next_scene();
    EXPECT_EQ(medium.lighting.shadow_size, 1024);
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
    const Step steps[] = {
        {"HIGH", 2, 2048, true, true}, {"LOW", 0, 0, false, false}, {"MEDIUM", 1, 1024, true, true}};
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
    EXPECT_EQ(high.lighting.shadow_size, 2048);
    EXPECT_EQ(high.lighting.shadow_taps, 4) << "the high preset's softer edges";
    EXPECT_TRUE(high.antialias);
}

TEST_F(QualitySettingTest, AStoredValueOutOfRangeIsBroughtIntoRange) {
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
