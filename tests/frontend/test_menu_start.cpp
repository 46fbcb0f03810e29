// The menu's start: first-run defaults, the welcome bonus, the flags that pick the first page.
#include "menu_fixture.h"

namespace rf::test {
namespace {

using MenuStart = MenuTest;

TEST_F(MenuStart, FirstStartWritesTheSwitchesAndShowsTheWelcomePanel) {
    start_menu();
    EXPECT_EQ(prefs().get_int("FirstTime"), 1);
    EXPECT_TRUE(prefs().has_key("Sound"));
    EXPECT_TRUE(prefs().has_key("Music"));
    EXPECT_EQ(prefs().get_int("Sound"), 0);
    EXPECT_EQ(prefs().get_int("Music"), 0);
    EXPECT_TRUE(shown(welcome));
    EXPECT_FALSE(shown(main_page));
    EXPECT_FALSE(shown(canvas + "Loading"));
    EXPECT_TRUE(shown(settings_page + "/SoundSwitch/On")) << "the indicators keep the scene's state";
}

}  // namespace
}  // namespace rf::test
