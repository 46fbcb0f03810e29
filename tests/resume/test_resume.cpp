// The record a stopped game leaves, and what the splash does with it: the record grows on disk once
// a second; closing the window during a flight keeps it; a record that cannot be resumed is
// dropped with one line and the splash goes on as always; NO removes it; YES plays it back to its
// last second, pauses there, and the run goes on being recorded as one run that replays exactly.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "bots/autopilot.h"
#include "frontend/slider_mgr.h"
#include "mission/game_manager.h"
#include "platform/core/log.h"
#include "platform/scene/scenes.h"
#include "platform/services/input.h"
#include "platform/services/prefs_service.h"
#include "replay/playback.h"
#include "replay/replay_file.h"
#include "replay/replay_fixture.h"
#include "replay/resume_offer.h"
#include "replay/resume_service.h"
#include "replay/state_hash.h"

namespace rf {
namespace {
namespace fs = std::filesystem;

fs::path current_file(const TempFolder& folder) {
    return folder.path / "replays" / "current.rfreplay";
}

// The autopilot flies `mission` for `seconds`; the engine then closes as the window does (quit) or
// as a script ends. The whole flight's hashes are returned.
std::vector<uint64_t> fly_for(const TempFolder& folder, int mission, double seconds, bool window_closed) {
    auto engine = recording_engine(folder);
    engine->reset_app();
    engine->service<Prefs>().set_int("LevelLoad", mission);
    EXPECT_TRUE(engine->service<Scenes>().load_now(2));
    engine->service<Autopilot>().set_enabled(true);
    for (long f = 0; f < std::lround(seconds * 60); ++f) engine->step_frame(1.0 / 60);
    if (window_closed) engine->quit();
    return engine->service<Replays>().run().hashes;
}

// The app starts at its splash, as the game does.
ResumeOffer& start_at_splash(Engine& engine) {
    engine.reset_app();
    EXPECT_TRUE(engine.service<Scenes>().load_now(0));
    engine.step_frame(1.0 / 60);
    ResumeOffer* offer = engine.find_component<ResumeOffer>();
    if (!offer) throw std::runtime_error("the splash has no ResumeOffer");
    return *offer;
}

bool reaches_menu(Engine& engine) {
    for (int f = 0; f < 600 && engine.service<Scenes>().current_build_index() != 1; ++f)
        engine.step_frame(1.0 / 60);
    return engine.service<Scenes>().current_build_index() == 1;
}

TEST(ResumeRecord, GrowsOnDiskEverySecondAndAClosedWindowKeepsIt) {
    TempFolder folder("resume-grows");
    {
        auto engine = recording_engine(folder);
        engine->reset_app();
        engine->service<Prefs>().set_int("LevelLoad", 2);
        ASSERT_TRUE(engine->service<Scenes>().load_now(2));
        engine->service<Autopilot>().set_enabled(true);
        Replays& replays = engine->service<Replays>();
        for (size_t second = 1; second <= 4; ++second) {
            int frames = 0;
            while (replays.run().hashes.size() < second && frames++ < 90) engine->step_frame(1.0 / 60);
            EXPECT_LE(frames, 61) << "a hash a second";
            replays.wait_for_writes();
            Result<ReplayRun> on_disk = read_replay_file(current_file(folder).string());
            ASSERT_TRUE(on_disk) << on_disk.error().text();
            EXPECT_EQ(on_disk->hashes.size(), second);
            EXPECT_EQ(on_disk->hashes, replays.run().hashes);
            EXPECT_FALSE(on_disk->finished());
        }
        engine->quit();  // the window closes during the flight
    }
    Result<ReplayRun> left = read_replay_file(current_file(folder).string());
    ASSERT_TRUE(left) << "a closed window leaves the run to resume";
    EXPECT_FALSE(left->finished());
    EXPECT_FALSE(fs::exists(folder.path / "replays" / "last.rfreplay"));

    // A script or test that ends its engine without quitting leaves the run, as before.
    fly_for(folder, 2, 2, false);
    EXPECT_FALSE(fs::exists(current_file(folder)));
    Result<ReplayRun> last = read_replay_file((folder.path / "replays" / "last.rfreplay").string());
    ASSERT_TRUE(last) << last.error().text();
    EXPECT_EQ(last->result, "left");
}

// Each record that cannot be resumed goes with one line naming why; the splash then loads the
// menu as it does with nothing to resume.
TEST(ResumeRecord, OneThatCannotBeResumedIsDroppedWithOneLine) {
    TempFolder start("resume-drop");
    fly_for(start, 1, 3.5, true);
    Result<ReplayRun> good = read_replay_file(current_file(start).string());
    ASSERT_TRUE(good) << good.error().text();
    const std::string bytes = encode_replay(*good);

    struct Case {
        const char* name;
        std::function<void(ReplayRun&, std::string&, Prefs&)> change;
        const char* line;  // the warning's reason; null: no line
        bool offered;
    };
    const std::vector<Case> cases = {
        {"resumable", [](ReplayRun&, std::string&, Prefs&) {}, nullptr, true},
        {"damaged", [](ReplayRun&, std::string& b, Prefs&) { b[b.size() / 2] ^= 0x5a; }, "damaged", false},
        {"another version", [](ReplayRun& r, std::string&, Prefs&) { r.program = "0.0.1"; },
         "recorded by version 0.0.1, this is ", false},
        {"another mission table", [](ReplayRun& r, std::string&, Prefs&) { r.missions = "0123456789abcdef"; },
         "flown on another mission table", false},
        {"older recording", [](ReplayRun& r, std::string&, Prefs&) { r.missions.clear(); },
         "flown on another mission table", false},
        {"shorter than a second", [](ReplayRun& r, std::string&, Prefs&) { r.hashes.clear(); },
         "shorter than a second", false},
        {"already paid", [](ReplayRun&, std::string&, Prefs& p) { p.set_int("Cash", 500); },
         "completed and paid before the game stopped", false},
        {"progress reset since", [](ReplayRun& r, std::string&, Prefs&) { r.prefs["Cash"] = 1500; },
         "the saved progress changed since it was flown", false},
        {"ended", [](ReplayRun& r, std::string&, Prefs&) { r.result = "failed"; }, nullptr, false},
        {"folder unwritable", [](ReplayRun&, std::string& b, Prefs&) { b.clear(); }, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder("resume-drop-case");
        auto engine = recording_engine(folder);
        ReplayRun run = *good;
        std::string file = bytes;
        c.change(run, file, engine->service<Prefs>());
        if (file == bytes) file = encode_replay(run);
        if (file.empty()) {
            std::ofstream(folder.path / "replays") << "a file where the folder would be";
        } else {
            fs::create_directories(current_file(folder).parent_path());
            std::ofstream(current_file(folder), std::ios::binary) << file;
        }
        LogCapture log;
        ResumeOffer& offer = start_at_splash(*engine);
        EXPECT_EQ(offer.panel->active_self(), c.offered);
        std::vector<std::string> warnings;
        for (const LogLine& l : log.lines())
            if (l.level != LogLevel::info) warnings.push_back(l.text);
        if (c.line) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find(c.line), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find("current.rfreplay"), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find("; not resumed"), std::string::npos) << warnings[0];
        } else {
            EXPECT_TRUE(warnings.empty()) << warnings[0];
        }
        if (c.offered) {
            EXPECT_EQ(offer.question->text, "Resume mission 1?");
            EXPECT_TRUE(fs::exists(current_file(folder)));
            continue;
        }
        EXPECT_FALSE(fs::exists(current_file(folder)));
        if (std::string(c.name) == "ended") {
            EXPECT_TRUE(fs::exists(folder.path / "replays" / "last.rfreplay")) << "kept as the last run";
        }
        EXPECT_TRUE(reaches_menu(*engine));
    }
}

TEST(ResumeOffer, NoRemovesTheRecordAndTheSplashGoesOn) {
    TempFolder folder("resume-no");
    fly_for(folder, 3, 2.5, true);
    auto engine = recording_engine(folder);
    ResumeOffer& offer = start_at_splash(*engine);
    ASSERT_TRUE(offer.panel->active_in_hierarchy());
    EXPECT_EQ(offer.question->text, "Resume mission 3?");
    for (int f = 0; f < 120; ++f) engine->step_frame(1.0 / 60);
    EXPECT_EQ(engine->service<Scenes>().current_build_index(), 0) << "the splash waits for the answer";
    offer.onNoClick();
    EXPECT_FALSE(fs::exists(current_file(folder)));
    EXPECT_TRUE(reaches_menu(*engine));
    ResumeOffer& again = start_at_splash(*engine);
    EXPECT_FALSE(again.panel->active_self()) << "nothing left to offer";
}

// The window closed during mission 2; YES plays the run back to its last second, where the state
// is the flight's own, and pauses there as the back key does. The resumed run is one recording:
// it replays from its start, pause and all, to the completion, which pays once.
TEST(ResumeOffer, YesPlaysBackToTheLastSecondPausesAndRecordsOneRun) {
    TempFolder whole("resume-whole");
    const std::vector<uint64_t> uninterrupted = fly_for(whole, 2, 13, false);
    TempFolder folder("resume-yes");
    fly_for(folder, 2, 12.5, true);

    auto engine = recording_engine(folder);
    const int32_t cash_before = engine->service<Prefs>().get_int("Cash");
    LogCapture log;
    ResumeOffer& offer = start_at_splash(*engine);
    ASSERT_TRUE(offer.panel->active_self());
    offer.onYesClick();
    EXPECT_FALSE(fs::exists(current_file(folder))) << "taken before it plays: never resumed twice";
    engine->step_frame(1.0 / 60);
    Resume& resume = engine->service<Resume>();
    ASSERT_TRUE(resume.resumed());
    EXPECT_EQ(resume.resumed()->second, 12u);
    EXPECT_EQ(hash_text(resume.resumed()->hash), hash_text(uninterrupted.at(11)));
    EXPECT_TRUE(log.contains("replays: Resume mission 2? yes: resumed at second 12")) << log.lines().size();
    EXPECT_EQ(engine->service<Scenes>().current_build_index(), 2);
    EXPECT_TRUE(Game_Manager::isPause);
    EXPECT_EQ(engine->clock().time_scale(), 0);
    ASSERT_NE(engine->find("PauseDialog"), nullptr);

    for (int f = 0; f < 30; ++f) engine->step_frame(1.0 / 60);
    EXPECT_TRUE(Game_Manager::isPause) << "it waits for the player";
    EXPECT_EQ(engine->service<Input>().touch_count(), 0) << "the stopped game's fingers are lifted";
    // Input only from here, so that the recording holds all of it: the back key resumes.
    Input& input = engine->service<Input>();
    input.key("escape", true);
    input.key("escape", false);
    engine->step_frame(1.0 / 60);
    EXPECT_FALSE(Game_Manager::isPause);
    engine->service<Autopilot>().set_enabled(true);
    for (int f = 0; f < 60 * 60 && engine->service<Replays>().recording(); ++f) engine->step_frame(1.0 / 60);
    EXPECT_TRUE(Game_Manager::isComplete);
    EXPECT_EQ(engine->service<Prefs>().get_int("Cash"), cash_before + 500);
    engine->service<Replays>().wait_for_writes();
    engine.reset();

    const fs::path last = folder.path / "replays" / "last.rfreplay";
    Engine player;
    std::ostringstream line;
    EXPECT_EQ(replay_headless(player, last.string(), line), 0) << line.str();
    EXPECT_NE(line.str().find("mission 2 completed"), std::string::npos) << line.str();
}

// A record that no longer plays back to its own hashes (here one touch moved) is not resumed: one
// line, and the splash loads the menu with the store as it was.
TEST(ResumeOffer, ARecordThatPlaysBackDifferentlyIsDroppedWithOneLine) {
    TempFolder folder("resume-diverges");
    fly_for(folder, 2, 8.5, true);
    Result<ReplayRun> run = read_replay_file(current_file(folder).string());
    ASSERT_TRUE(run);
    bool moved = false;
    for (size_t f = 60 * 6 + 30; f < run->frames.size() && !moved; ++f)
        for (auto& t : run->frames[f].events.touches)
            if (t.phase == TouchPhase::moved) {
                t.position += Vec2(60, 60);
                moved = true;
            }
    ASSERT_TRUE(moved);
    std::ofstream(current_file(folder), std::ios::binary) << encode_replay(*run);

    auto engine = recording_engine(folder);
    LogCapture log;
    start_at_splash(*engine).onYesClick();
    engine->step_frame(1.0 / 60);
    EXPECT_FALSE(engine->service<Resume>().resumed());
    EXPECT_EQ(log.count("not resumed"), 1u);
    EXPECT_TRUE(log.contains("it plays back differently from second 7; not resumed"));
    EXPECT_TRUE(reaches_menu(*engine));
    EXPECT_EQ(engine->service<Prefs>().get_int("Cash"), 0);
    EXPECT_FALSE(fs::exists(current_file(folder)));
}

}  // namespace
}  // namespace rf
