// The clipboard in a window is the system's: what the game copies SDL reads back, and what another
// program put there the game pastes.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/backend/desktop/desktop_frontend.h"
#include "platform/core/engine.h"
#include "platform/services/clipboard.h"

namespace rf {
namespace {

TEST(DesktopClipboard, CopiesToAndPastesFromTheSystemClipboard) {
    if (!desktop_available()) GTEST_SKIP() << "no display";
    Engine engine;
    Clipboard& clipboard = engine.service<Clipboard>();
    ASSERT_TRUE(clipboard.set_text("before the window"));
    DesktopSession session(engine, DesktopOptions{320, 240, true});
    ASSERT_TRUE(clipboard.set_text("RF1-copied"));
    char* system = SDL_GetClipboardText();
    ASSERT_NE(system, nullptr);
    EXPECT_STREQ(system, "RF1-copied");
    SDL_free(system);
    ASSERT_EQ(SDL_SetClipboardText("RF1-pasted"), 0) << SDL_GetError();
    EXPECT_EQ(clipboard.text(), "RF1-pasted");
    // Too long to be a share code: refused both ways.
    const std::string novel(Clipboard::k_max_text + 1, 'x');
    EXPECT_FALSE(clipboard.set_text(novel));
    ASSERT_EQ(SDL_SetClipboardText(novel.c_str()), 0);
    EXPECT_EQ(clipboard.text(), "");
}

}  // namespace
}  // namespace rf
