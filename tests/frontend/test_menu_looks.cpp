// What the menu shows beside its pages' behaviour: the cash on the main and level pages, each level
// card's best time and stars, and the fade drawn over a page change, which never holds up a tap.
#include "aircraft/heli_controller.h"
#include "frontend/mission_record.h"
#include "menu_fixture.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/ui/text.h"

namespace rf::test {
namespace {

struct MenuLooks : MenuTest {
    void SetUp() override {
        prefs().set_int("claimcash", 1);
        prefs().set_int("FirstTime", 1);
    }
    std::string text(const std::string& path) { return component<Text>(path).text; }
    float alpha(const std::string& path) { return component<UiImage>(path).color.a; }
};

TEST_F(MenuLooks, CashShowsOnTheMainAndLevelPagesAndFollowsTheStore) {
    prefs().set_int("Cash", 1500);
    start_menu();
    EXPECT_EQ(text(main_page + "/CashBox/Cash"), "$ 1500");
    prefs().set_int("Cash", 700);
    step();
    EXPECT_EQ(text(main_page + "/CashBox/Cash"), "$ 700") << "a change shows at once";
    menu().Play();
    menu().planeselection(2);
    step();
    EXPECT_EQ(text(level_page + "/CashBox/Cash"), "$ 700");
}

TEST_F(MenuLooks, LevelCardsShowTheBestTimeAndStarsOfTheirMission) {
    prefs().set_int("LockLevel", 10);
    prefs().set_int(mission_record::best_time_key(3), 423);
    prefs().set_int(mission_record::stars_key(3), 2);
    prefs().set_int(mission_record::best_time_key(10), 1234);
    prefs().set_int(mission_record::stars_key(10), 3);
    start_menu();
    menu().Play();
    menu().planeselection(2);
    step();
    const std::string cards = level_page + "/LevelList/Content/";
    EXPECT_EQ(text(cards + "Mission3/Best"), "BEST 0:42.3");
    EXPECT_EQ(text(cards + "Mission10/Best"), "BEST 2:03.4");
    EXPECT_EQ(text(cards + "Mission1/Best"), "NOT FLOWN");
    struct Case {
        const char* card;
        int lit;
    };
    for (Case c : {Case{"Mission3", 2}, Case{"Mission10", 3}, Case{"Mission1", 0}})
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(alpha(cards + c.card + "/Stars/Star" + std::to_string(i)) == 1, i < c.lit)
                << c.card << " star " << i;
}

TEST_F(MenuLooks, StarsFollowTheShareOfTheClockLeft) {
    struct Case {
        float share;
        int stars;
    };
    for (Case c : {Case{1, 3}, Case{0.5f, 3}, Case{0.49f, 2}, Case{0.25f, 2}, Case{0.24f, 1}, Case{0, 1},
                   Case{-0.5f, 1}})
        EXPECT_EQ(mission_record::stars_for(c.share), c.stars) << c.share;
    EXPECT_EQ(mission_record::format_time(0), "0:00.0");
    EXPECT_EQ(mission_record::format_time(6005), "10:00.5");
}

TEST_F(MenuLooks, APageChangeFadesInWhileTheNewPageTakesTapsAtOnce) {
    start_menu();
    run(0.5);
    const std::string veil = canvas + "PageVeil";
    EXPECT_FALSE(shown(veil)) << "no fade without a change";
    tap(main_page + "/SettingsButton");
    ASSERT_TRUE(shown(settings_page));
    ASSERT_TRUE(shown(veil));
    const float start = alpha(veil);
    EXPECT_GT(start, 0.3f);
    EXPECT_FALSE(component<UiImage>(veil).raycast_target);
    // The very next tap reaches the new page's button through the veil.
    tap(settings_page + "/BackButton");
    EXPECT_TRUE(shown(main_page));
    EXPECT_FALSE(shown(settings_page));
    EXPECT_GT(alpha(veil), 0.3f) << "the change back fades too";
    run(0.35);
    EXPECT_FALSE(shown(veil)) << "gone once the fade is over";
}

TEST_F(MenuLooks, TheBackdropFliesTheChosenAircraftAsAPlainModel) {
    prefs().set_int("SelectedVehicle", 2);
    start_menu();
    const std::string aircraft = "Backdrop/Orbit/Aircraft/";
    EXPECT_FALSE(shown(aircraft + "Plane0"));
    EXPECT_FALSE(shown(aircraft + "Plane1"));
    EXPECT_TRUE(shown(aircraft + "Plane2"));
    prefs().set_int("SelectedVehicle", 0);  // the hangar's choice
    step();
    EXPECT_TRUE(shown(aircraft + "Plane0"));
    EXPECT_FALSE(shown(aircraft + "Plane2"));
    const Vec3 before = object(aircraft + "Plane0").transform().position();
    run(1);
    EXPECT_GT(glm::length(object(aircraft + "Plane0").transform().position() - before), 10) << "it flies";
    // The hangar shows the aircraft up close on its turntable: the backdrop flies none meanwhile.
    tap(main_page + "/PlayButton");
    step();
    ASSERT_TRUE(shown(hangar));
    for (const char* plane : {"Plane0", "Plane1", "Plane2"}) EXPECT_FALSE(shown(aircraft + plane));
    tap(hangar + "/BackButton");
    step();
    EXPECT_TRUE(shown(aircraft + "Plane0")) << "back on the main page";
    // Nothing in the backdrop flies, collides or sounds: those would set the game's statics.
    const SceneObject& backdrop = object("Backdrop");
    EXPECT_TRUE(backdrop.get_components_in_children<HeliController>(true).empty());
    EXPECT_TRUE(backdrop.get_components_in_children<Collider>(true).empty());
    EXPECT_TRUE(backdrop.get_components_in_children<AudioSource>(true).empty());
    // The hangar's camera draws over the backdrop and leaves its world out.
    const Camera& hangar = component<Camera>("MainCamera");
    const Camera& behind = component<Camera>("Backdrop/Orbit/BackdropCamera");
    EXPECT_LT(behind.depth, hangar.depth);
    EXPECT_EQ(hangar.culling_mask & (1 << component<MeshRenderer>("Backdrop/Terrain").layer), 0);
}

}  // namespace
}  // namespace rf::test
