// The game is killed (SIGKILL) at random seconds of an autopilot-flown mission, started again on
// the same data folder and resumed from its splash: the state at the resumed second is the one the
// uninterrupted flight had at that second, and finishing the mission pays once. The seconds come
// from a seed printed with the test (RF_RESUME_SEED=N repeats a run).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <random>

#include "game_process.h"
#include "platform/core/codec.h"
#include "replay/replay_file.h"
#include "replay/replay_fixture.h"
#include "replay/state_hash.h"

namespace rf {
namespace {

struct Uninterrupted {
    std::vector<uint64_t> hashes;  // hashes[i]: the state after second i + 1
    double seconds = 0;            // how long the recording ran: 2.5 s past the completion
};

void fly(GameProcess& game, int mission, double seconds) {
    for (const std::string& line : {"prefs set LevelLoad " + std::to_string(mission), std::string("boot 2"),
                                    std::string("autopilot on"), "seconds " + std::to_string(seconds)})
        ASSERT_EQ(game.ask(line), "ok") << line;
}

// Flies on until the mission is won, and on to the end of its recording.
void fly_to_the_end(GameProcess& game) {
    for (int i = 0; i < 60 && game.ask("static Game_Manager.isComplete") == "ok false"; ++i)
        ASSERT_EQ(game.ask("seconds 5"), "ok");
    EXPECT_EQ(game.ask("static Game_Manager.isComplete"), "ok true");
    EXPECT_EQ(game.ask("seconds 3"), "ok");
}

Uninterrupted fly_uninterrupted(int mission) {
    TempFolder folder("resume-whole-" + std::to_string(mission));
    {
        GameProcess game(folder.path);
        fly(game, mission, 1);
        fly_to_the_end(game);
        EXPECT_EQ(game.ask("prefs get Cash"), "ok 500");
        EXPECT_EQ(game.finish(), 0);
    }
    Result<ReplayRun> run = read_replay_file((folder.path / "replays" / "last.rfreplay").string());
    EXPECT_TRUE(run) << run.error().text();
    if (!run) return {};
    EXPECT_EQ(run->result, "completed");
    Uninterrupted u{run->hashes, 0};
    for (const ReplayFrame& f : run->frames) u.seconds += f.dt;
    return u;
}

Json value_of(const std::string& answer) {
    if (answer.rfind("ok ", 0) != 0) return nullptr;
    return Json::parse(answer.substr(3), nullptr, false);
}

// One kill at `kill_at` seconds, the restart, the resume and the rest of the flight.
void kill_and_resume(int mission, double kill_at, const Uninterrupted& whole) {
    SCOPED_TRACE("mission " + std::to_string(mission) + " killed at " + std::to_string(kill_at) + " s");
    TempFolder folder("resume-kill");
    bool paid = false;
    {
        GameProcess game(folder.path);
        fly(game, mission, kill_at);
        paid = game.ask("prefs get Cash") == "ok 500";
        // Killed while it waits for input, as a phone kills a game in the background; its writer
        // has had a moment for the last second, which flew by in a few milliseconds here.
        ::usleep(20000);
        game.kill();
    }
    GameProcess game(folder.path);
    ASSERT_EQ(game.ask("boot 0"), "ok");
    Json state = value_of(game.ask("resume"));
    if (paid) {
        // Killed between the payment and the end of the recording: the run was won and paid.
        EXPECT_TRUE(state["offer"].is_null()) << state.dump();
    } else {
        ASSERT_EQ(state["offer"], "Resume mission " + std::to_string(mission) + "?") << state.dump();
        ASSERT_EQ(game.ask("click ResumeOffer/Panel/Yes"), "ok");
        ASSERT_EQ(game.ask("frames 1"), "ok");
        state = value_of(game.ask("resume"));
        ASSERT_TRUE(state["second"].is_number()) << state.dump();
        const size_t second = state["second"].get<size_t>();
        std::cout << "kill and resume: resumed at second " << second << "\n";
        EXPECT_LE(double(second), kill_at + 0.02);
        ASSERT_GE(second, 1u);
        ASSERT_LE(second, whole.hashes.size());
        EXPECT_EQ(state["hash"], hash_text(whole.hashes[second - 1])) << "at second " << second;
        EXPECT_EQ(game.ask("scene"), "ok 2");
        if (game.ask("static Game_Manager.isComplete") == "ok false") {
            EXPECT_EQ(game.ask("static Game_Manager.isPause"), "ok true");
            EXPECT_EQ(game.ask("active PauseDialog"), "ok true");
            for (const char* line : {"key escape down", "frames 1", "key escape up"})
                EXPECT_EQ(game.ask(line), "ok") << line;
            EXPECT_EQ(game.ask("static Game_Manager.isPause"), "ok false");
        }
        EXPECT_EQ(game.ask("autopilot on"), "ok");
        fly_to_the_end(game);
    }
    EXPECT_EQ(game.ask("prefs get Cash"), "ok 500") << "one payment";
    // Never offered twice: the next start finds nothing to resume and goes on to the menu.
    ASSERT_EQ(game.ask("boot 0"), "ok");
    EXPECT_TRUE(value_of(game.ask("resume"))["offer"].is_null());
    EXPECT_EQ(game.ask("wait-scene 1"), "ok");
    EXPECT_EQ(game.finish(), 0);
}

TEST(KillAndResume, TheResumedSecondIsTheUninterruptedOneAndTheMissionPaysOnce) {
    const char* given = std::getenv("RF_RESUME_SEED");
    const unsigned seed = given ? unsigned(std::strtoul(given, nullptr, 10)) : std::random_device()();
    std::cout << "kill and resume: seed " << seed << " (RF_RESUME_SEED=" << seed << " repeats it)\n";
    std::mt19937 rng(seed);
    std::vector<int> missions = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::shuffle(missions.begin(), missions.end(), rng);
    for (size_t m = 0; m < 2; ++m) {
        const int mission = missions[m];
        const Uninterrupted whole = fly_uninterrupted(mission);
        ASSERT_GT(whole.hashes.size(), 5u);
        std::vector<double> kills;
        for (int k = 0; k < 2; ++k)
            kills.push_back(std::round(std::uniform_real_distribution<double>(2.2, whole.seconds)(rng) * 10) /
                            10);
        // The first mission is also killed 0.6 s after its completion (not paid yet) and 0.6 s after
        // its payment (the recording not ended yet): it ends 2.5 s after the completion, 1.1 s after
        // the payment.
        if (m == 0) kills.insert(kills.end(), {whole.seconds - 1.9, whole.seconds - 0.5});
        for (double at : kills) {
            std::cout << "kill and resume: mission " << mission << " killed at " << at << " s\n";
            kill_and_resume(mission, at, whole);
        }
    }
}

}  // namespace
}  // namespace rf
