// The timed link panel: one button shown at a time, switched every 3 s while enabled.
#include <gtest/gtest.h>

#include <set>

#include "ads/ads.h"
#include "platform/core/codec.h"
#include "platform/services/app_service.h"
#include "support/spy.h"

namespace rf::test {
namespace {

// The buttons are children of the panel object and are also listed in the component, which
// switches only what its list holds.
struct Panel : ::testing::Test {
    Engine engine;
    std::vector<SceneObject*> buttons;
    Ads* panel = nullptr;

    // The list is filled before a test steps its first frame, so the panel already has its buttons
    // at the first switch.
    void build(int n) {
        SceneObject* o = engine.create_object("Panel");
        for (int i = 0; i < n; ++i) buttons.push_back(engine.create_object("Button" + std::to_string(i), o));
        panel = o->add_component<Ads>();
        for (auto* b : buttons) panel->buttons.emplace_back(b);
    }
    // Counts each button's own active flag, whatever the state of its parent.
    int shown() const {
        int n = 0;
        for (auto* b : buttons) n += b->active_self();
        return n;
    }
};

// A 3 s frame is as long as the switch interval, so each pass brings a switch. The order of the
// buttons is left open: 20 switches over four buttons must only show more than one of them.
TEST_F(Panel, ShowsExactlyOneButtonAtOnceAndEveryThreeSeconds) {
    build(4);
    frames(engine, 1);
    EXPECT_EQ(shown(), 1);
    std::set<SceneObject*> seen;
    for (int i = 0; i < 20; ++i) {
        frames(engine, 1, 3.0);
        EXPECT_EQ(shown(), 1);
        for (auto* b : buttons)
            if (b->active_self()) seen.insert(b);
    }
    EXPECT_GT(seen.size(), 1u);
}

// The cycle lives in the pending "ShowAd" call. Disabling cancels it and enabling schedules it
// again, without a frame in between.
TEST_F(Panel, DisablingStopsTheCycle) {
    build(2);
    frames(engine, 1);
    panel->set_enabled(false);
    EXPECT_FALSE(panel->call_pending("ShowAd"));
    panel->set_enabled(true);
    EXPECT_TRUE(panel->call_pending("ShowAd"));
}

// The button is hidden by hand before each switch, so finding it active proves that the switch
// showed it again even though the choice cannot change.
TEST_F(Panel, ASingleButtonIsShownAtEverySwitch) {
    build(1);
    for (int i = 0; i < 5; ++i) {
        buttons[0]->set_active(false);
        frames(engine, 1, 3.0);
        EXPECT_TRUE(buttons[0]->active_self());
    }
}

// The launcher is replaced by one that records the links. Both calls find the method and succeed,
// so a link outside the configuration is dropped silently and only the store page reaches the
// launcher.
TEST_F(Panel, OpenUrlOpensOnlyConfiguredLinks) {
    build(1);
    App& app = engine.service<App>();
    std::vector<std::string> opened;
    app.set_url_launcher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const std::string store = app.config().links.store_page;
    ASSERT_TRUE(invoke_method(*panel, "OpenUrl", Json::array({store})));
    ASSERT_TRUE(invoke_method(*panel, "OpenUrl", Json::array({"https://elsewhere.example/"})));
    EXPECT_EQ(opened, std::vector<std::string>{store});
}

}  // namespace
}  // namespace rf::test
