// The window readies a new scene's first picture before showing it (uploads and the driver's shader
// builds), once, and never makes a quit wait for it.
#include <gtest/gtest.h>

#include "platform/backend/desktop/desktop_frontend.h"
#include "platform/core/engine.h"
#include "platform/scene/scenes.h"
#include "platform/services/prefs_service.h"

namespace rf {
namespace {

TEST(DesktopWarmUp, ANewScenesFirstFrameIsReadiedOnceAndNotWhenTheGameQuits) {
    if (!desktop_available()) GTEST_SKIP() << "no display";
    Engine engine;
    DesktopSession session(engine, DesktopOptions{320, 240, true});
    Scenes& scenes = engine.service<Scenes>();
    ASSERT_TRUE(scenes.load_now(1));  // the menu
    ASSERT_TRUE(session.frame(1.0 / 60));
    EXPECT_GT(session.warm_up_time().count(), 0);
    ASSERT_TRUE(session.frame(1.0 / 60));
    EXPECT_EQ(session.warm_up_time().count(), 0) << "the menu's data is on the GPU already";

    engine.service<Prefs>().set_int("LevelLoad", 1);
    ASSERT_TRUE(scenes.load_now(2));  // the gameplay scene
    engine.quit();
    session.frame(1.0 / 60);
    EXPECT_EQ(session.warm_up_time().count(), 0) << "a quit does not wait for it";
}

}  // namespace
}  // namespace rf
