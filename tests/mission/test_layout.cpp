// The gameplay scene's layout from a small landscape screen to 19.5:9 and portrait: every dialog's
// buttons lie above everything else (the GUI pass's dial and radar included) and take the taps, and
// no HUD item or instrument leaves the screen.
#include "mission_fixture.h"
#include "platform/render/gui.h"
#include "platform/render/render.h"
#include "platform/ui/button.h"
#include "platform/ui/gui_texture.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_image.h"
#include "support/overlay.h"

namespace rf {
namespace {

// Repeats the same layout checks for each screen size given at the end, using the rectangles that
// were really drawn and the UI's own hit test. The fixture starts a flight at that size, so dial,
// radar and HUD are on screen when a dialog opens over them. Buttons are judged by draw order,
// since whatever comes later in the overlay list covers what came before. All comparisons allow
// half a pixel for rounding.
struct Screen_ {
    int w, h;
};
// GoogleTest uses this operator to print the parameter when a case fails.
std::ostream& operator<<(std::ostream& out, const Screen_& s) {
    return out << s.w << "x" << s.h;
}

class Layout : public test::MissionTest, public ::testing::WithParamInterface<Screen_> {
  public:
    void SetUp() override {
        restart({.screen_width = GetParam().w, .screen_height = GetParam().h});
        fly(1);
        throttle().set_value(1);
        run(1);
    }
    // The finished frame's whole overlay in draw order. The reference is to the renderer's last
    // frame, so read it after stepping and before the next step.
    const std::vector<OverlayItem>& drawn() { return engine().service<Renderer>().last_frame().overlay; }
    bool on_screen(const Rect& r) {
        const float w = float(GetParam().w), h = float(GetParam().h), e = 0.5f;
        return r.x >= -e && r.y >= -e && r.x + r.width <= w + e && r.y + r.height <= h + e;
    }
    static bool near(const Rect& a, const Rect& b) {
        return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f &&
               std::abs(a.width - b.width) < 0.5f && std::abs(a.height - b.height) < 0.5f;
    }
    // Smallest rectangle that holds both, used to put a sliced image back together.
    static Rect unite(const Rect& a, const Rect& b) {
        const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
        return {x, y, std::max(a.x + a.width, b.x + b.width) - x,
                std::max(a.y + a.height, b.y + b.height) - y};
    }
    static bool inside(const Rect& inner, const Rect& outer) {
        return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
               inner.x + inner.width <= outer.x + outer.width + 0.5f &&
               inner.y + inner.height <= outer.y + outer.height + 0.5f;
    }

    // Every shown button of `dialog`: its own quad is drawn, nothing but its own caption is drawn
    // over it, and a tap at its centre reaches it.
    void expect_buttons_on_top(const std::string& dialog) {
        std::vector<Button*> buttons = object(dialog.c_str()).get_components_in_children<Button>(false);
        ASSERT_FALSE(buttons.empty());
        const auto& items = drawn();
        for (Button* button : buttons) {
            SceneObject& o = button->object();
            SCOPED_TRACE(o.path());
            const Rect own = o.get_component<UiRect>()->gui_rect();
            EXPECT_TRUE(on_screen(own));
            // The button's image: one quad, or the nine slices that together cover its rect.
            const auto& image = o.get_component<UiImage>()->shown_texture().image();
            // The list's size means that no quad of the button has been found yet.
            size_t at = items.size();
            Rect drawn_rect{};
            for (size_t i = 0; i < items.size(); ++i)
                if (const auto* q = std::get_if<OverlayQuad>(&items[i]);
                    q && q->texture == image && inside(q->rect, own)) {
                    // The first slice starts the rectangle and later ones widen it. The texture
                    // alone would not do, as buttons may share it, so a quad must also lie within
                    // this button.
                    drawn_rect = at == items.size() ? q->rect : unite(drawn_rect, q->rect);
                    // Ends at the last slice, so the search for covering items below starts after
                    // the whole image.
                    at = i;
                }
            ASSERT_LT(at, items.size()) << "the button is drawn";
            // A missing outer slice would leave the union smaller than the button.
            EXPECT_TRUE(near(drawn_rect, own)) << "all of it";
            for (size_t i = at + 1; i < items.size(); ++i) {
                const Rect r = test::screen_rect(items[i]);
                // Anything that fits within the button is taken for its caption and skipped; an
                // item that overlaps it and also reaches beyond its edge fails.
                if (!inside(r, own)) {
                    EXPECT_FALSE(test::overlaps(r, own)) << "item " << i << " is drawn over the button";
                }
            }
            const Vec2 centre = o.get_component<UiRect>()->rect().center();
            SceneObject* hit = engine().service<Ui>().hit(centre);
            ASSERT_NE(hit, nullptr);
            // The caption may be hit in place of the button, so a direct child counts too.
            EXPECT_TRUE(hit == &o || hit->parent() == &o) << "the tap reaches " << hit->path();
        }
    }
};

TEST_P(Layout, EveryDialogsButtonsLieAboveTheInstrumentsAndTakeTheTaps) {
    for (const char* dialog : {"Dialogs/PauseDialog", "Dialogs/CompleteDialog", "Dialogs/FailedDialog",
                               "Dialogs/RatePanel", "Dialogs/RewardedAdPanel"}) {
        SCOPED_TRACE(dialog);
        // One dialog is open at a time and is closed again after its check, otherwise it could
        // cover the next one's buttons or take their taps.
        object(dialog).set_active(true);
        frame();
        expect_buttons_on_top(dialog);
        object(dialog).set_active(false);
    }
}

TEST_P(Layout, TheIntroPanelAndItsSkipButtonFitTheScreen) {
    // The setup has already flown past the intro, so the game is restarted and only started, which
    // leaves the intro up.
    restart({.screen_width = GetParam().w, .screen_height = GetParam().h});
    start(1);
    frame();
    for (const char* path : {"Intro/IntroPanel", "Intro/IntroPanel/IntroTitle", "Intro/IntroPanel/IntroText"})
        EXPECT_TRUE(on_screen(object(path).get_component<UiRect>()->gui_rect())) << path;
    expect_buttons_on_top("Intro");
}

TEST_P(Layout, NoHudItemOrInstrumentLeavesTheScreen) {
    // Items that are normally hidden, such as the fuel warning, are switched on so that they are
    // measured as well.
    for (const auto& item : object("UICamera/HUD").children()) item->set_active(true);
    frame();
    for (const Graphic* g : object("UICamera/HUD").get_components_in_children<Graphic>(false)) {
        const UiRect* r = g->object().get_component<UiRect>();
        if (r) {
            EXPECT_TRUE(on_screen(r->gui_rect())) << g->object().path();
        }
    }
    const Rect stick = object("Joystick").get_component<GuiTexture>()->pixel_inset;
    EXPECT_TRUE(on_screen(stick)) << "the joystick";
    const auto& gui = engine().service<Gui>().draw_list();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(gui.empty()) << "the dial and the radar draw in the GUI pass";
    for (const OverlayItem& item : gui)
        if (const auto* q = std::get_if<OverlayQuad>(&item)) {
            // As laid out, before any turn about its centre (the needle turns inside its dial).
            EXPECT_TRUE(on_screen(q->rect))
                << q->rect.x << ", " << q->rect.y << ", " << q->rect.width << ", " << q->rect.height;
        }
}

INSTANTIATE_TEST_SUITE_P(Screens, Layout,
                         ::testing::Values(Screen_{800, 480}, Screen_{1280, 720}, Screen_{2340, 1080},
                                           Screen_{1080, 2340}),
                         [](const auto& screen) {
                             // Names the cases after their size, such as 800x480. GoogleTest
                             // accepts only letters, digits and underscores here, so a separator
                             // like a dash would not do.
                             return std::to_string(screen.param.w) + "x" + std::to_string(screen.param.h);
                         });

}  // namespace
}  // namespace rf
