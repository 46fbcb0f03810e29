// Free flight: its own scene with no mission manager and no clock; the recorder drops rings, a pad
// and fuel where the aircraft is (keys and buttons) and saves a mission file to the data folder's
// missions/ that the mission reader accepts, a share code carries and a layout builds from.
#include "mission/free_flight.h"
#include "mission/mission_layout.h"
#include "mission/share_code.h"
#include "mission_fixture.h"
#include "platform/scene/scene_file.h"
#include "platform/temp_folder.h"
#include "platform/ui/text.h"

namespace rf {
namespace {

class FreeFlight : public test::MissionTest {
  public:
    test::TempFolder data;

    void SetUp() override {
        restart({.data_dir = data.path().string()});
        ASSERT_TRUE(engine().service<Scenes>().load_now(k_free_flight_scene));
        frame();
        throttle().set_value(1);
    }
    RingRecorder& recorder() { return *object("FreeFlight").get_component<RingRecorder>(); }
    MissionPoint aircraft() {
        const Vec3 p = object("Player").transform().position();
        return {p.x, p.y, p.z};
    }
    void press(const char* key) {
        input().key(key, true);
        frame();
        input().key(key, false);
    }
};

TEST_F(FreeFlight, RunsWithoutAMissionOrAClock) {
    EXPECT_EQ(engine().find_any("GameManager"), nullptr);
    EXPECT_EQ(engine().find_any("UICamera/HUD/Timer"), nullptr);
    const MissionPoint before = aircraft();
    run(3);
    EXPECT_GT(std::abs(aircraft()[2] - before[2]), 20) << "the aircraft flies";
    EXPECT_EQ(prefs().get_int("Cash"), 0);
}

TEST_F(FreeFlight, ACrashStartsTheFlightAgainAndEscapeLeavesForTheMenu) {
    const MissionPoint start = aircraft();
    run(2);
    recorder().dropRing();
    Game_Manager::isFailed = true;  // as a crash sets it
    run(1);
    EXPECT_EQ(object("RecordedMarks").children().size(), 1u) << "not before two seconds";
    ASSERT_TRUE(run_until([&] { return object("RecordedMarks").children().empty(); }, 2));
    EXPECT_FALSE(Game_Manager::isFailed);
    EXPECT_NEAR(aircraft()[2], start[2], 1e-3) << "back at the start";
    press_back();
    Scenes& scenes = engine().service<Scenes>();
    EXPECT_TRUE(run_until([&] { return scenes.current_build_index() == 1; }, 2));
}

TEST_F(FreeFlight, RecordedRingsPadAndFuelAreSavedAsAMissionFile) {
    const MissionPoint start = aircraft();
    run(2);
    press("r");
    const MissionPoint first = aircraft();
    run(2);
    tap("UICamera/HUD/DropRing");
    const MissionPoint second = aircraft();
    press("f");
    run(1);
    press("p");
    const MissionPoint pad = aircraft();
    press("f5");

    const std::string file = (data / "missions" / "free-flight-1.json").string();
    ASSERT_EQ(recorder().saved_file(), file);
    EXPECT_EQ(object("UICamera/HUD/RecorderStatus").get_component<Text>()->text,
              "Saved missions/free-flight-1.json");
    Result<Mission> m = read_mission_file(file);
    ASSERT_TRUE(m.ok()) << m.error().text();
    EXPECT_NEAR(m->start[2], start[2], 0.01);
    ASSERT_EQ(m->rings.size(), 2u);
    // Where the aircraft was in the frame of the drop: within a frame's flight (and a tap's two).
    EXPECT_NEAR(m->rings[0].position[2], first[2], 1);
    EXPECT_NEAR(m->rings[1].position[2], second[2], 2);
    EXPECT_GT(std::abs(m->rings[1].position[2] - m->rings[0].position[2]), 20);
    EXPECT_EQ(m->fuel.size(), 1u);
    ASSERT_TRUE(m->pad);
    EXPECT_NEAR(m->pad->position[1], pad[1] - 12, 1);
    ASSERT_TRUE(m->clock);
    EXPECT_GE(*m->clock, 20);
    EXPECT_LE(*m->clock, 600);
    EXPECT_EQ(object("RecordedMarks").children().size(), 4u) << "two rings, fuel and the pad are shown";

    // Its share code carries it exactly.
    Result<Mission> shared = read_share_code(share_code(*m));
    ASSERT_TRUE(shared.ok()) << shared.error().text();
    EXPECT_EQ(mission_json(*shared), mission_json(*m));

    // A layout builds from it, and a second save keeps the first file.
    std::vector<SceneProblem> problems;
    parse_scene_text(std::string(RF_SOURCE_DIR), "recorded",
                     Json{{"objects", Json::array({mission_layout(*m, 1)})}}.dump(), problems);
    EXPECT_TRUE(problems.empty()) << problems.front().text();
    recorder().save();
    EXPECT_EQ(recorder().saved_file(), (data / "missions" / "free-flight-2.json").string());
    EXPECT_TRUE(read_mission_file(file).ok());
}

TEST_F(FreeFlight, SavingWithoutARingSaysSoAndWritesNothing) {
    recorder().save();
    EXPECT_EQ(object("UICamera/HUD/RecorderStatus").get_component<Text>()->text, "Drop a ring first (R)");
    EXPECT_FALSE(std::filesystem::exists(data / "missions" / "free-flight-1.json"));
}

}  // namespace
}  // namespace rf
