// Recording in the data folder: the last run and the best completed run of each mission are
// kept, a run replays to the same state, a changed input shows as a divergence naming its second,
// and a folder that cannot be written costs only the replays.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "aircraft/heli_controller.h"
#include "bots/autopilot.h"
#include "bots/demo.h"
#include "mission/game_manager.h"
#include "platform/ads/ad_networks.h"
#include "platform/core/log.h"
#include "platform/scene/scenes.h"
#include "platform/services/input.h"
#include "platform/services/prefs_service.h"
#include "replay/in_game_replay.h"
#include "replay/playback.h"
#include "replay/replay_button.h"
#include "replay/replay_file.h"
#include "replay_fixture.h"

namespace rf {
namespace {

// Flies a mission with the autopilot, or lets the clock run out with nobody at the controls.
ReplayRun fly(const TempFolder& folder, int mission, bool autopilot) {
    auto engine = recording_engine(folder);
    if (autopilot) {
        fly_mission(*engine, mission);
    } else {
        engine->reset_app();
        engine->service<Prefs>().set_int("LevelLoad", mission);
        engine->service<Scenes>().load_now(2);
        for (int f = 0; f < 60 * 45 && !Game_Manager::isFailed; ++f) engine->step_frame(1.0 / 60);
        for (int f = 0; f < 60 * 3; ++f) engine->step_frame(1.0 / 60);
    }
    engine->reset_app();
    engine->service<Replays>().wait_for_writes();
    return engine->service<Replays>().run();
}

TEST(Recording, KeepsTheLastRunAndTheBestCompletedOne) {
    TempFolder folder("recording");
    const auto replays = folder.path / "replays";
    ReplayRun won = fly(folder, 1, true);
    EXPECT_EQ(won.result, "completed");
    EXPECT_GT(won.mission_seconds, 5);
    ASSERT_TRUE(std::filesystem::exists(replays / "best-1.rfreplay"));
    EXPECT_FALSE(std::filesystem::exists(replays / "current.rfreplay")) << "renamed when the run ended";

    ReplayRun lost = fly(folder, 1, false);
    EXPECT_EQ(lost.result, "failed");
    Result<ReplayRun> last = read_replay_file((replays / "last.rfreplay").string());
    ASSERT_TRUE(last) << last.error().text();
    EXPECT_EQ(last->result, "failed");
    Result<ReplayRun> best = read_replay_file((replays / "best-1.rfreplay").string());
    ASSERT_TRUE(best) << best.error().text();
    EXPECT_EQ(best->result, "completed");
    EXPECT_EQ(best->hashes, won.hashes);
    EXPECT_LT(std::filesystem::file_size(replays / "best-1.rfreplay"), 20000u) << "a few kilobytes";
}

TEST(Recording, AChangedInputDivergesAtItsSecond) {
    TempFolder folder("diverge");
    ReplayRun run = fly(folder, 2, true);
    ASSERT_GT(run.hashes.size(), 10u);
    // Five and a half seconds in, one frame's stick movement goes 40 pixels further.
    size_t frame = 60 * 5 + 30;
    auto moves = [&](size_t f) {
        for (const auto& t : run.frames[f].events.touches)
            if (t.phase == TouchPhase::moved) return true;
        return false;
    };
    while (frame < run.frames.size() && !moves(frame)) ++frame;
    ASSERT_LT(frame, 60 * 6u);
    for (auto& t : run.frames[frame].events.touches)
        if (t.phase == TouchPhase::moved) t.position += Vec2(40, 40);
    const auto file = folder.path / "changed.rfreplay";
    std::ofstream(file, std::ios::binary) << encode_replay(run);
    Engine player;
    std::ostringstream line;
    const int code = replay_headless(player, file.string(), line);
    EXPECT_EQ(code, 1) << line.str();
    EXPECT_NE(line.str().find("diverged at second 6 "), std::string::npos) << line.str();
}

// The time-up offer as a window plays it: the networks simulated, their ads loaded in the menu
// (the run starts with a video ready), WATCH pressed with a finger, the video ending by itself
// watched or skipped. The run replays headless (the networks doing nothing by themselves, the
// ready video put back) to the same state every second.
TEST(Recording, ARewardedVideoFromSimulatedNetworksReplaysExactly) {
    for (AdEnding ending : {AdEnding::watched, AdEnding::skipped}) {
        const bool watched = ending == AdEnding::watched;
        SCOPED_TRACE(watched ? "watched" : "skipped");
        TempFolder folder(watched ? "video-watched" : "video-skipped");
        auto engine = recording_engine(folder);
        engine->reset_app();
        AdNetworks& ads = engine->service<AdNetworks>();
        ads.set_mode(AdMode::simulated);
        AdsConfig config = ads.config();
        config.video.simulated.rewarded_ending = ending;
        ads.configure(config);
        ASSERT_TRUE(engine->service<Scenes>().load_now(1));
        for (int f = 0; f < 60 * 2; ++f) engine->step_frame(1.0 / 60);
        engine->service<Prefs>().set_int("LevelLoad", 1);
        ASSERT_TRUE(engine->service<Scenes>().load_now(2));
        SceneObject* offer = engine->find_any("Dialogs/RewardedAdPanel");
        ASSERT_NE(offer, nullptr);
        for (int f = 0; f < 60 * 50 && !offer->active_self(); ++f) engine->step_frame(1.0 / 60);
        ASSERT_TRUE(offer->active_self()) << "the clock ran out with a video ready";
        Input& input = engine->service<Input>();
        input.touch(0, TouchPhase::began, {640, 250});  // WATCH
        engine->step_frame(1.0 / 60);
        input.touch(0, TouchPhase::ended, {640, 250});
        for (int f = 0; f < 60 * 8 && engine->service<Replays>().recording(); ++f)
            engine->step_frame(1.0 / 60);
        EXPECT_EQ(Game_Manager::isFailed, !watched);
        engine->service<Replays>().stop_recording();
        engine->service<Replays>().wait_for_writes();
        const ReplayRun& run = engine->service<Replays>().run();
        EXPECT_EQ(run.ads["videonet"]["ready"], Json::array({"video", "rewardedVideo"})) << run.ads.dump();
        const std::vector<std::string> end = {"videonet", "finish", "rewardedVideo",
                                              watched ? "finished" : "skipped"};
        EXPECT_TRUE(std::any_of(run.ad_events.begin(), run.ad_events.end(),
                                [&](const ReplayAdEvent& e) { return e.words == end; }));

        Engine player;
        std::ostringstream line;
        EXPECT_EQ(replay_headless(player, (folder.path / "replays" / "last.rfreplay").string(), line), 0)
            << line.str();
        EXPECT_NE(line.str().find(watched ? "mission 1 left" : "mission 1 failed"), std::string::npos)
            << line.str();
        EXPECT_GE(player.service<Replays>().played_held_frames(), 60u * 3) << "the video's three seconds";
        EXPECT_EQ(player.service<Replays>().played_hashes(), run.hashes);
    }
}

TEST(Recording, AFolderThatCannotBeWrittenCostsOnlyTheReplays) {
    TempFolder folder("unwritable");
    std::ofstream(folder.path / "replays") << "a file where the folder would be";
    LogCapture log;
    auto engine = recording_engine(folder);
    FlightResult flight = fly_mission(*engine, 1);
    EXPECT_TRUE(flight.completed);
    EXPECT_EQ(flight.cash, 500);
    engine->reset_app();
    engine->service<Replays>().wait_for_writes();
    EXPECT_EQ(engine->service<Prefs>().get_int("Cash"), 500);
    EXPECT_EQ(log.count("replays: cannot write"), 1u) << "one line, not one a second";
}

}  // namespace
}  // namespace rf

namespace rf {
namespace {

// The second autopilot flight of a mission flies beside the ghost of the first, which is the
// same flight: the ghost stays on the aircraft, carries nothing but meshes, and leaves the run's
// state (its hashes) as it was. The preference key turns it off.
TEST(Ghost, FliesTheBestRunBesideThePlayerAndChangesNothing) {
    TempFolder start("ghost");
    ASSERT_EQ(fly(start, 1, true).result, "completed");
    std::vector<std::vector<uint64_t>> hashes;
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "ghost off" : "ghost on");
        // Both from the same store: the first flight's cash and best run.
        TempFolder folder(hidden ? "ghost-off" : "ghost-on");
        std::filesystem::copy(start.path, folder.path, std::filesystem::copy_options::recursive);
        auto engine = recording_engine(folder);
        engine->reset_app();  // class-level state outlives engines
        Prefs& prefs = engine->service<Prefs>();
        prefs.set_int(Ghost::hidden_key, hidden ? 1 : 0);
        prefs.set_int("LevelLoad", 1);
        ASSERT_TRUE(engine->service<Scenes>().load_now(2));
        engine->service<Autopilot>().set_enabled(true);
        Replays& replays = engine->service<Replays>();
        float farthest = 0;
        for (int f = 0; f < 60 * 8; ++f) {
            engine->step_frame(1.0 / 60);
            if (!replays.ghost().shown()) continue;
            const Vec3 ghost = replays.ghost().object()->transform().position();
            farthest =
                std::max(farthest, glm::distance(ghost, HeliController::Instance()->transform().position()));
        }
        if (hidden) {
            EXPECT_FALSE(replays.ghost().shown());
        } else {
            ASSERT_TRUE(replays.ghost().shown());
            EXPECT_LT(farthest, 0.5f) << "the same flight, poses a tenth of a second apart";
            size_t meshes = 0;
            std::vector<const SceneObject*> parts{replays.ghost().object()};
            while (!parts.empty()) {
                const SceneObject* part = parts.back();
                parts.pop_back();
                for (const auto& child : part->children()) parts.push_back(child.get());
                for (const auto& c : part->components()) {
                    EXPECT_EQ(c->type().name, "MeshRenderer") << "only looks: no collider, trigger or flight";
                    meshes += c->type().name == "MeshRenderer";
                }
            }
            EXPECT_GE(meshes, 3u) << "the aircraft's looks";
        }
        for (int f = 0; f < 60 * 20 && replays.recording(); ++f) engine->step_frame(1.0 / 60);
        hashes.push_back(replays.run().hashes);
        EXPECT_EQ(replays.best_line(), "9.0 s: as fast as your best run") << replays.best_line();
        EXPECT_FALSE(replays.ghost().shown()) << "gone when the run ends";
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace
}  // namespace rf

namespace rf {
namespace {

// The completion dialog's Replay button plays the run in the viewer; the viewer's game pays
// nothing into the player's store, and closing it leads to the main menu with the store back.
TEST(ReplayButton, ShowsTheRunAndPaysNothingTwice) {
    TempFolder folder("button");
    auto engine = recording_engine(folder);
    ReplayFrontEnd front(*engine);
    FlightResult flight = fly_mission(*engine, 1);
    ASSERT_TRUE(flight.completed);
    SceneObject* button = engine->find("Dialogs/CompleteDialog/Replay");
    ASSERT_NE(button, nullptr) << "the button shows where a viewer can";
    button->get_component<ReplayButton>()->onReplayClick();
    for (int f = 0; f < 60 * 20; ++f) front.frame(1.0 / 60);  // the whole run, completion and all
    ASSERT_TRUE(front.viewing());
    engine->service<Input>().key("escape", true);
    front.frame(1.0 / 60);
    EXPECT_FALSE(front.viewing());
    EXPECT_EQ(engine->service<Scenes>().current_build_index(), 1);
    EXPECT_EQ(engine->service<Prefs>().get_int("Cash"), 500) << "paid once";
    EXPECT_TRUE(engine->service<Prefs>().store().flush()) << "the store on disk again";
}

TEST(ReplayButton, HiddenWhereNoViewerCanShow) {
    TempFolder folder("no-button");
    auto engine = recording_engine(folder);
    ASSERT_TRUE(fly_mission(*engine, 1).completed);
    EXPECT_EQ(engine->find("Dialogs/CompleteDialog/Replay"), nullptr);
    EXPECT_NE(engine->find("Dialogs/CompleteDialog/Next"), nullptr) << "the dialog shows";
}

}  // namespace
}  // namespace rf
