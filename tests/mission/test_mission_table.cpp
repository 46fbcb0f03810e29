// The mission table as the gameplay scene runs it: ring label, clock and intro length per mission,
// the tutorial row and the row of a scene with no layout of missions 1 to 9 active; and the
// level layout's start placement and next button.
#include "mission/level_manager.h"
#include "mission_fixture.h"

namespace rf {
namespace {

// Runs the gameplay scene once for each mission number and compares the HUD, the clock, the intro
// and the audio with the expected rows. The mission is chosen by the number passed to start, and
// time passes through run and frame, so the checks depend on how much game time went by before
// them. The second fixture leaves the gameplay scene aside and builds a bare LevelManager with ten
// levels and markers, where the placement rules can be told apart by number.
struct MissionTable : test::MissionTest {
    std::string rings() { return object("UICamera/HUD/Rings").get_component<Text>()->text; }
    std::string clock_label() { return object("UICamera/HUD/Timer").get_component<Text>()->text; }
};

// What one mission number must show at its start. Number 0 matches none of the layouts and is
// expected to give the same label, clock and intro as mission 10.
struct Row {
    int mission;
    const char* rings;
    float clock;
    double intro;  // 0: the clock waits for the skip control
};

// Looks at both sides of the intro's end: two frames before it the clock is untouched, two frames
// later it runs. For mission 1 that is 15 s less two frames, then the two frames.
TEST_F(MissionTable, EachMissionHasItsLabelClockAndIntro) {
    const Row rows[] = {
        {1, "/ 01", 30, 15},  {2, "/ 03", 60, 15},  {3, "/ 03", 70, 15}, {4, "/ 05", 80, 10},
        {5, "/ 05", 100, 10}, {6, "/ 06", 100, 0},  {7, "/ 09", 120, 6}, {8, "/ 10", 120, 6},
        {9, "/ 07", 100, 6},  {10, "/ 10", 150, 6}, {0, "/ 10", 150, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("LevelLoad " + std::to_string(row.mission));
        restart({});
        start(row.mission);
        EXPECT_EQ(rings(), row.rings);
        EXPECT_FLOAT_EQ(gm().timercontrol, row.clock);
        // A mission that waits for the skip control is watched for 20 s, longer than the longest
        // timed intro (15 s), so a clock that started by itself would be seen.
        const double intro = row.intro > 0 ? row.intro : 20;
        // Stop one frame short of the intro's end: the clock has not moved.
        run(intro - 2 * test::k_frame);
        EXPECT_FALSE(Game_Manager::islevelstart);
        EXPECT_FLOAT_EQ(gm().timercontrol, row.clock);
        EXPECT_TRUE(shown("Intro"));
        run(2 * test::k_frame);
        if (row.intro == 0) {
            EXPECT_FALSE(Game_Manager::islevelstart) << "only the skip control starts this clock";
            gm().skip();
        }
        EXPECT_TRUE(Game_Manager::islevelstart);
        EXPECT_FALSE(shown("Intro"));
        EXPECT_TRUE(shown("UICamera/HUD"));
        run(1);
        // One second of flight takes about one second off; the tolerance allows for whole frames.
        // Mission 1 goes from 30 to about 29 and its label reads " 29", with the leading space.
        EXPECT_NEAR(gm().timercontrol, row.clock - 1, 0.05);
        EXPECT_EQ(clock_label(), " " + std::to_string(int(row.clock) - 1));
    }
}

// No intro is waited for here: the clock runs straight after the start, and 59 after one second
// means that it began at 60.
TEST_F(MissionTable, TheTutorialShowsTwoRingsAndRunsItsClockAtOnce) {
    start(0, true);
    EXPECT_EQ(rings(), "/ 02");
    EXPECT_TRUE(Game_Manager::islevelstart);
    run(1);
    EXPECT_NEAR(gm().timercontrol, 59, 0.05);
}

// 2.5 and 3.5 are exact in binary and so true ties: they must give 2 and 4, where rounding halves
// up would give 3 for the first and truncation 3 for the second. A negative time keeps its sign.
TEST_F(MissionTable, TheClockLabelRoundsHalvesToEven) {
    fly(1);
    const std::pair<float, const char*> cases[] = {{2.5f, " 2"}, {3.5f, " 4"}, {0.4f, " 0"}, {-1.2f, " -1"}};
    clock().set_time_scale(0);  // the label is written even on a frame of no game time
    for (auto [left, label] : cases) {
        gm().timercontrol = left;
        frame();
        EXPECT_EQ(clock_label(), label) << left;
    }
}

// 1 pauses and 0 resumes, each tested from the opposite state so that the change shows. Other
// values, here 2 and -1, must leave the state as it was, so 2 is tried from both.
TEST_F(MissionTable, TheMusicKeyPausesOrResumesAllAudioOrLeavesIt) {
    struct Case {
        int music;
        bool paused_before, paused_after;
    };
    const Case cases[] = {
        {1, false, true}, {0, true, false}, {2, true, true}, {2, false, false}, {-1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Music " << c.music << (c.paused_before ? ", paused" : ""));
        restart({});
        prefs().set_int("Music", c.music);
        // The key and the paused state are set between restart and start, because it is the start
        // of the scene that acts on them.
        engine().service<Audio>().set_paused(c.paused_before);
        start(4);
        EXPECT_EQ(engine().service<Audio>().paused(), c.paused_after);
    }
}

// A small layout of ten markers, each turned and placed apart, and an aircraft turned its own way.
struct Layout : test::MissionTest {
    SceneObject* plane = nullptr;
    SceneObject* next = nullptr;
    std::vector<SceneObject*> levels, markers;

    // Marker n stands at x = 10n and is turned by 10n degrees, so position and heading both tell
    // which marker was used. The aircraft's own 45 degrees is no multiple of 10 and cannot be
    // mistaken for a marker's heading.
    void build(int level_load) {
        prefs().set_int("LevelLoad", level_load);
        // Drops the pointers of an earlier build; otherwise levels[0] would still be that build's
        // object.
        levels.clear();
        markers.clear();
        // The manager is added before its lists are filled, so all of it stays inside one batch.
        // The test looks at the result with no frame in between, which means the manager has done
        // its work when end_batch returns.
        engine().begin_batch();
        plane = engine().create_object("Plane");
        plane->transform().set_position({1, 2, 3});
        plane->transform().set_euler({0, 45, 0});
        next = engine().create_object("Next");
        auto* manager = engine().create_object("Manager")->add_component<LevelManager>();
        for (int i = 0; i < 10; ++i) {
            levels.push_back(engine().create_object("Level" + std::to_string(i + 1)));
            levels.back()->set_active(false);
            markers.push_back(engine().create_object("Start" + std::to_string(i + 1)));
            markers.back()->transform().set_position({10.0f * float(i + 1), 100, 0});
            markers.back()->transform().set_euler({0, 10.0f * float(i + 1), 0});
            manager->Levels.emplace_back(levels.back());
            manager->Plane_positions.emplace_back(markers.back());
        }
        manager->plane = plane;
        manager->nextButton = next;
        engine().end_batch();
    }
};

// Layout 1 moves the aircraft but leaves its heading; 2, 9 and 10 set both, and 10 hides the next
// button. With 0 and 11 no layout is shown and the aircraft stays at (1, 2, 3), turned 45 degrees.
TEST_F(Layout, ShowsTheChosenLayoutAndPlacesTheAircraftByItsRules) {
    struct Case {
        int level_load;
        int shown;  // layout shown, 0: none
        bool takes_rotation;
        bool next_button;
    };
    const Case cases[] = {{1, 1, false, true},   {2, 2, true, true},  {9, 9, true, true},
                          {10, 10, true, false}, {0, 0, false, true}, {11, 0, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("LevelLoad " + std::to_string(c.level_load));
        restart({});
        build(c.level_load);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(levels[size_t(i)]->active_self(), i + 1 == c.shown) << i;
        const Vec3 where = c.shown ? markers[size_t(c.shown - 1)]->transform().position() : Vec3(1, 2, 3);
        test::expect_near(plane->transform().position(), where);
        const float heading = c.takes_rotation ? 10.0f * float(c.shown) : 45.0f;
        EXPECT_NEAR(plane->transform().euler().y, heading, 1e-3);
        EXPECT_EQ(next->active_self(), c.next_button);
    }
}

// The same rules in the real scene, for position and layout: the other nine layouts must be
// hidden, and the next button goes after mission 10. The heading is not compared here.
TEST_F(MissionTable, GameplaySceneStartsEachMissionAtItsMarkerWithOnlyItsLayout) {
    for (int mission = 1; mission <= 10; ++mission) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        restart({});
        start(mission);
        const Transform& marker = object(("Starts/Start" + std::to_string(mission)).c_str()).transform();
        EXPECT_LT(glm::distance(object("Player").transform().position(), marker.position()), 1e-3f);
        for (int l = 1; l <= 10; ++l)
            EXPECT_EQ(shown(("Levels/Level" + std::to_string(l)).c_str()), l == mission) << "layout " << l;
        EXPECT_EQ(object("Dialogs/CompleteDialog/Next").active_self(), mission != 10);
    }
}

}  // namespace
}  // namespace rf
