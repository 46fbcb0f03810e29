// Menus by game pad: the d-pad moves a visible focus over the buttons on screen, A presses the
// focused one, B is the back key.
#include "menu_fixture.h"
#include "platform/render/render.h"
#include "platform/ui/pad_focus.h"

namespace rf::test {
namespace {

// Works the menus with pad buttons and reads back, by object name, where the focus is. press()
// holds a button for one step and releases it for another, so repeated presses count separately.
// focused() asks the PadFocus service and gives an empty string when nothing has the focus. The
// constructor stores claimcash as 1 so that the main page comes up first.
struct PadMenu : MenuTest {
    PadMenu() { prefs().set_int("claimcash", 1); }
    void press(const char* button) {
        engine().service<Input>().key(std::string("pad ") + button, true);
        step();
        engine().service<Input>().key(std::string("pad ") + button, false);
        step();
    }
    std::string focused() {
        SceneObject* o = engine().service<PadFocus>().focused();
        return o ? o->name() : "";
    }
};

TEST_F(PadMenu, TheDpadWalksTheMainPageAndAPressesTheFocusedButton) {
    start_menu();
    EXPECT_EQ(focused(), "") << "no focus before the pad is used";
    press("dpdown");
    const std::string first = focused();
    EXPECT_EQ(first, "PlayButton") << "the first press takes the top button";
    press("dpdown");
    EXPECT_EQ(focused(), "TutorialButton");
    // Up returns to PlayButton, and the two downs then pass TutorialButton to ChallengesButton.
    // Had up done nothing, the focus would end one button further on.
    press("dpup");
    press("dpdown");
    press("dpdown");
    EXPECT_EQ(focused(), "ChallengesButton");
    press("dpdown");
    EXPECT_EQ(focused(), "SettingsButton");
    // The frame around it is drawn.
    const auto& overlay = engine().service<Renderer>().last_frame().overlay;
    const Rect r = component<UiRect>(main_page + "/SettingsButton").rect();
    bool framed = false;
    // The frame is recognised by shape: an untextured quad, wider than the button, whose left edge
    // lies 4 units outside the button's, within half a unit.
    for (const OverlayItem& item : overlay)
        if (auto* q = std::get_if<OverlayQuad>(&item))
            framed |= !q->texture && q->rect.width > r.width && std::abs(q->rect.x - (r.x - 4)) < 0.5f;
    EXPECT_TRUE(framed);

    press("a");
    EXPECT_TRUE(shown(settings_page));
    press("b");
    EXPECT_TRUE(shown(settings_page)) << "the back key does nothing on the settings page";
}

TEST_F(PadMenu, FocusOnlyReachesButtonsAFingerCouldTap) {
    start_menu();
    tap(main_page + "/ExitButton");
    ASSERT_TRUE(shown(quit_dialog));
    // Alternates down and left and checks after each press, so a focus that slips out for a single
    // step is caught too.
    for (int i = 0; i < 6; ++i) {
        press(i % 2 ? "dpleft" : "dpdown");
        const std::string f = focused();
        EXPECT_TRUE(f == "YesButton" || f == "NoButton") << "focus went under the dialog to " << f;
    }
}

}  // namespace
}  // namespace rf::test
