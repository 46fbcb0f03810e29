/*
 * Checks the explorer, which searches the menus for dead ends, and the shortcuts that force a
 * mission into a given state. The explorer tests share a small fixture scene set with a known dead
 * end, so the number of states, the stuck entries and the printed route can be compared exactly.
 * The shortcut test drives the real mission scene instead: it starts a fresh mission, applies one
 * shortcut, steps frames at a fixed rate and then reads the resulting game state.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "bots/explorer.h"
#include "bots/run_shortcuts.h"
#include "mission/game_manager.h"
#include "platform/core/engine.h"
#include "platform/scene/scenes.h"
#include "platform/services/prefs_service.h"

namespace rf {
namespace {

// The fixture: Home opens Room; Room's Back returns, its Trap opens a panel with nothing to press.
struct PanelsExplorer : ::testing::Test {
    Engine engine;
    ExploreOptions options;

    // Scenes must point at the fixture folder before explore() runs, since the boot action starts
    // from there. That single root is why recorded sequences begin with "boot 0".
    void SetUp() override {
        engine.service<Scenes>().set_root(std::string(RF_SOURCE_DIR) + "/tests/bots/fixtures");
        ExploreAction root;
        root.kind = ExploreAction::boot;
        options.roots = {root};
        options.home = [](Engine& e) {
            SceneObject* home = e.find("Canvas/Home");
            // The lookup may give null, so it is tested before the active flag is read.
            return home && home->active_in_hierarchy();
        };
    }
};

TEST_F(PanelsExplorer, FindsThePanelWithNoWayOutAndPrintsHowToGetThere) {
    ExploreResult r = explore(engine, options);
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.states, 3u) << "Home, Room, the closed panel";
    ASSERT_EQ(r.stuck.size(), 1u);
    EXPECT_EQ(r.stuck[0].why, "neither the main menu nor a running mission can be reached from here");
    EXPECT_EQ(r.stuck[0].sequence,
              (std::vector<std::string>{"boot 0", "click Canvas/Home/Open", "click Canvas/Room/Trap"}));
    EXPECT_FALSE(r.ok());
    std::ostringstream printed;
    r.print(printed);
    // Printed steps count from 1, so the click that opens the trap, third after the boot and the
    // Open click, carries the number 3.
    EXPECT_NE(printed.str().find("3. click Canvas/Room/Trap"), std::string::npos) << printed.str();
    EXPECT_NE(r.figure().find("1 stuck"), std::string::npos);
}

// With a limit of 0, Room fails because its Back click is one action away from Home, and the panel
// fails because it has no way back, which makes two stuck states.
TEST_F(PanelsExplorer, AWayBackTooLongCounts) {
    options.max_actions = 0;  // only Home itself passes
    ExploreResult r = explore(engine, options);
    std::vector<std::string> whys;
    for (const StuckState& s : r.stuck) whys.push_back(s.why);
    EXPECT_EQ(r.stuck.size(), 2u);
    EXPECT_NE(std::find(whys.begin(), whys.end(), "the main menu or a running mission is 1 actions away"),
              whys.end());
}

TEST_F(PanelsExplorer, TheStateBoundIsReportedAsNotComplete) {
    // The fixture has three states, so a bound of 2 ends the search one short.
    options.max_states = 2;
    ExploreResult r = explore(engine, options);
    EXPECT_FALSE(r.complete);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.figure().find("bounded"), std::string::npos);
}

// Each run shortcut puts a mission where the game itself would.
TEST(RunShortcuts, PutTheMissionIntoTheirState) {
    Engine engine;
    // The in-memory store is opened before LevelLoad is written, so the value lands there, and the
    // scene loads after both. ASSERT_TRUE leaves by a plain return, so this lambda must return
    // nothing.
    auto start = [&] {
        engine.reset_app();
        engine.service<Prefs>().store().open_in_memory();
        engine.service<Prefs>().set_int("LevelLoad", 1);
        ASSERT_TRUE(engine.service<Scenes>().load_now(2));
        for (int i = 0; i < 60; ++i) engine.step_frame(1.0 / 60);
        Game_Manager::Instance()->skip();
        engine.step_frame(1.0 / 60);
    };
    // The time is turned into whole frames at 60 a second: 0.5 gives 30 frames and 0.1 gives 6.
    auto run = [&](RunShortcut s, double seconds) {
        EXPECT_TRUE(shortcut_applies(engine, s)) << shortcut_name(s);
        Result<void> done = apply_shortcut(engine, s);
        EXPECT_TRUE(done) << shortcut_name(s) << ": " << (done ? "" : done.error().text());
        for (int i = 0; i < int(seconds * 60); ++i) engine.step_frame(1.0 / 60);
    };
    start();
    run(RunShortcut::crash, 0.5);
    EXPECT_TRUE(Game_Manager::isFailed) << "a crash into what lies below";
    EXPECT_FALSE(shortcut_applies(engine, RunShortcut::crash)) << "once is enough";

    start();
    run(RunShortcut::clock, 1.5);
    EXPECT_TRUE(Game_Manager::isFailed) << "time up, no video ready";

    start();
    run(RunShortcut::complete, 2);
    EXPECT_TRUE(Game_Manager::isComplete);
    EXPECT_TRUE(Game_Manager::Instance()->completeDialogue->active_in_hierarchy());

    start();
    run(RunShortcut::empty_tank, 0.5);
    EXPECT_TRUE(Game_Manager::Instance()->rigid->use_gravity) << "out of fuel in the air: it falls";

    start();
    run(RunShortcut::sea_edge, 0.1);
    const Vec3 at = Game_Manager::Instance()->aircraft_obj->transform().position();
    EXPECT_GT(at.x, 2048) << "past the sea's edge";
    EXPECT_FALSE(Game_Manager::isFailed);
}

}  // namespace
}  // namespace rf
