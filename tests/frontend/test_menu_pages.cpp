// The main page's buttons, the settings page, the quit dialog and the back key; share, rate,
// privacy and the tutorial start.
#include "menu_fixture.h"
#include "mission/game_manager.h"

namespace rf::test {
namespace {

// Drives the main page's buttons by taps and checks which pages are then shown, what reaches the
// app's services and which scene gets loaded. The constructor stores claimcash as 1, so the menu
// opens on the main page and not under the welcome panel, and it swaps in a url launcher that
// records into opened. Both are in place before a test calls start_menu(). back_key() holds the
// key for one step and releases it for another, so a later call counts as a new press.
struct MenuPages : MenuTest {
    std::vector<std::string> opened;

    MenuPages() {
        prefs().set_int("claimcash", 1);
        engine().service<App>().set_url_launcher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void back_key() {
        engine().service<Input>().key("escape", true);
        step();
        engine().service<Input>().key("escape", false);
        step();
    }
};

TEST_F(MenuPages, SettingsOpenAndCloseFromTheMainPage) {
    start_menu();
    tap(main_page + "/SettingsButton");
    EXPECT_TRUE(shown(settings_page));
    EXPECT_FALSE(shown(main_page));
    tap(settings_page + "/BackButton");
    EXPECT_FALSE(shown(settings_page));
    EXPECT_TRUE(shown(main_page));
}

TEST_F(MenuPages, TheQuitDialogAsksBeforeTheAppQuits) {
    start_menu();
    tap(main_page + "/ExitButton");
    EXPECT_TRUE(shown(quit_dialog));
    EXPECT_FALSE(shown(main_page));
    tap(quit_dialog + "/NoButton");
    EXPECT_TRUE(shown(main_page));
    EXPECT_FALSE(engine().quit_requested());
    // This second tap can reach the button only because No brought the main page back; the open
    // dialog hides that page.
    tap(main_page + "/ExitButton");
    tap(quit_dialog + "/YesButton");
    EXPECT_TRUE(engine().quit_requested());
}

TEST_F(MenuPages, TheBackKeyOnTheMainPageOpensTheQuitDialog) {
    start_menu();
    back_key();
    EXPECT_TRUE(shown(quit_dialog));
    EXPECT_FALSE(shown(main_page));
}

// Pages from which the back key does nothing; each is opened from the main page by a tap.
class BackKeyElsewhere : public MenuPages, public ::testing::WithParamInterface<const char*> {};

// Compares the pages before and after the key and names no expected page, so one body serves all
// three buttons. After SettingsButton, for example, settings_page must read true and main_page
// false both times.
TEST_P(BackKeyElsewhere, DoesNothing) {
    start_menu();
    tap(main_page + "/" + GetParam());
    std::vector<bool> before;
    for (const std::string& page : {welcome, main_page, settings_page, quit_dialog, hangar, level_page})
        before.push_back(shown(page));
    back_key();
    // The index pairs each page with its earlier reading, so both loops must list the pages in the
    // same order.
    size_t i = 0;
    for (const std::string& page : {welcome, main_page, settings_page, quit_dialog, hangar, level_page})
        EXPECT_EQ(shown(page), before[i++]) << page;
}

INSTANTIATE_TEST_SUITE_P(Menu, BackKeyElsewhere,
                         ::testing::Values("PlayButton", "SettingsButton", "ExitButton"));

TEST_F(MenuPages, TheBackKeyUnderTheWelcomePanelDoesNothing) {
    // Overrides the 1 stored by the fixture's constructor. It has to come before start_menu(),
    // since the first page is picked during the start.
    prefs().set_int("claimcash", 0);
    start_menu();
    back_key();
    EXPECT_FALSE(shown(quit_dialog));
    EXPECT_TRUE(shown(welcome));
}

TEST_F(MenuPages, ShareHandsTheProductNameAndTheStoreLinkToTheShareSheet) {
    start_menu();
    tap(main_page + "/ShareButton");
    // A cast to a reference throws std::bad_cast if the service holds another kind of share sheet,
    // so the test fails here and does not go on with a wrong object.
    auto& sheet = dynamic_cast<RecordingShareSheet&>(engine().service<App>().share_sheet());
    ASSERT_TRUE(sheet.last());
    EXPECT_EQ(sheet.last()->title, "Ringflight");
    EXPECT_EQ(sheet.last()->text, engine().service<App>().config().links.store_page);
    EXPECT_EQ(sheet.count(), 1);
}

TEST_F(MenuPages, RateAndPrivacyOpenTheConfiguredPagesWithoutAClick) {
    start_menu();
    const int before = clicks();
    tap(main_page + "/RateButton");
    tap(main_page + "/PrivacyButton");
    const GameLinks& links = engine().service<App>().config().links;
    // The vectors compare in order as well as content: the store page from the first tap, then the
    // privacy policy, and nothing else.
    EXPECT_EQ(opened, (std::vector<std::string>{links.store_page, links.privacy_policy}));
    EXPECT_EQ(clicks(), before);
}

TEST_F(MenuPages, TheTutorialShowsTheOverlayAndLoadsBuildIndexThree) {
    start_menu();
    // The flag is static and could still be true from an earlier test; clearing it makes the tap
    // the only source of the true expected below.
    Game_Manager::islevelstart = false;
    tap(main_page + "/TutorialButton");
    EXPECT_TRUE(menumanager::isTutorial);
    EXPECT_TRUE(Game_Manager::islevelstart);
    EXPECT_TRUE(shown(canvas + "Loading"));
    EXPECT_TRUE(reach_scene(3));
    EXPECT_TRUE(engine().find("Scene3"));
    EXPECT_TRUE(menumanager::isTutorial) << "the next menu start clears it, not the load";
}

TEST_F(MenuPages, ThePromotionPanelShowsOneLinkAtATimeAndOpensIt) {
    start_menu();
    const std::string panel = main_page + "/MoreGames/";
    int shown_links = 0;
    std::string link;
    // The comma keeps both steps under the if, so link ends as the path of the last visible entry.
    // The count of exactly one, asserted next, makes that the only one and rules out tapping an
    // empty path.
    for (const char* name : {"HarbourHopper", "CanyonDrift", "AllGames"})
        if (shown(panel + name)) ++shown_links, link = panel + name;
    ASSERT_EQ(shown_links, 1);
    std::vector<std::string> links;
    // Replaces the fixture's launcher, so this url lands in links and not in opened. The lambda
    // holds a reference to a local and is valid only while this test body runs.
    engine().service<App>().set_url_launcher([&](const std::string& url) {
        links.push_back(url);
        return true;
    });
    tap(link);
    ASSERT_EQ(links.size(), 1u);
    bool configured = false;
    const GameLinks& config = engine().service<App>().config().links;
    // Which of the three entries is visible is left open, so a match with any cross-promotion url,
    // or with the developer page, will do.
    for (const CrossPromotionLink& l : config.cross_promotion) configured |= l.url == links[0];
    configured |= links[0] == config.developer_page;
    EXPECT_TRUE(configured) << links[0] << " is not one of the configured links";
}

}  // namespace
}  // namespace rf::test
