// The splash in a window: the first load waits a second after the splash's first frame, unless a
// tap ends the wait; headless it starts at once, as the loader always did.
#include <gtest/gtest.h>

#include <memory>

#include "frontend/slider_mgr.h"
#include "platform/scene/scenes.h"
#include "platform/services/input.h"
#include "support/spy.h"

namespace rf::test {
namespace {

struct Splash : ::testing::Test {
    std::unique_ptr<Engine> engine;

    void boot(bool headless) {
        engine = std::make_unique<Engine>(EngineOptions{.headless = headless});
        TypeRegistry::instance().reset_app_state();
        Scenes& scenes = engine->service<Scenes>();
        scenes.set_root(RF_SOURCE_DIR);
        scenes.set_minimum_load_frames(3);  // loads take frames, not the worker's wall time
        ASSERT_TRUE(scenes.load_now(0));
        frames(*engine, 1);
    }
    int scene() { return engine->service<Scenes>().current_build_index(); }
    // Frames of 1/60 s until the menu is in; the seconds that took.
    double seconds_to_menu(double at_most = 3) {
        for (int i = 1; i <= int(at_most * 60); ++i) {
            frames(*engine, 1);
            if (scene() == 1) return i / 60.0;
        }
        return -1;
    }
};

TEST_F(Splash, InAWindowTheFirstLoadWaitsASecond) {
    boot(false);
    const double took = seconds_to_menu();
    EXPECT_GE(took, 1.0 - 1.5 / 60);
    EXPECT_LT(took, 1.5);
}

TEST_F(Splash, ATapEndsTheWaitAtOnce) {
    boot(false);
    frames(*engine, 6);
    engine->service<Input>().touch(0, TouchPhase::began, {640, 360});
    const double took = seconds_to_menu();
    EXPECT_GT(took, 0);
    EXPECT_LT(took, 0.3);
}

TEST_F(Splash, HeadlessTheLoadStartsInTheFirstFrame) {
    boot(true);
    const double took = seconds_to_menu();
    EXPECT_GT(took, 0);
    EXPECT_LT(took, 0.2);
}

TEST_F(Splash, OnlyTheAppsFirstLoadWaits) {
    boot(false);
    ASSERT_GT(seconds_to_menu(), 0.9);
    sliderMgr::levelIndex = 1;
    ASSERT_TRUE(engine->service<Scenes>().load_now(0));  // the splash again, as objective levels leave
    EXPECT_LT(seconds_to_menu(), 0.3);
}

}  // namespace
}  // namespace rf::test
