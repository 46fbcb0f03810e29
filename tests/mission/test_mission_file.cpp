// Mission files: the one reader's errors (one line naming the file and the field), its ranges, and
// the shipped missions' files as the gameplay scene places them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mission/mission_file.h"
#include "mission/mission_layout.h"
#include "platform/scene/scene_file.h"

namespace rf {
namespace {

// Checks mission reading from three sides: JSON text handed to parse_mission, the ten shipped
// files through read_mission_file, and scenes that place a mission. Most bad texts are built round
// the two valid fragments defined first, and the error line that comes back is compared with the
// expected one. Good missions are compared field by field. A scene reports its errors in a list of
// problems, where a bad mission file's line must arrive unchanged.
const std::string k_start = R"("format": 1, "start": {"position": [0, 100, 0], "heading": 0})";
const std::string k_ring = R"({"position": [0, 100, 200]})";

// Puts a valid start and one ring in front of the given members, which come without a leading
// comma. With "clock": 5 the text ends in the rings list, a comma and "clock": 5}. For an empty
// argument the comma is left out, since JSON allows none before the closing brace.
std::string mission_with(const std::string& more) {
    return "{" + k_start + R"(, "rings": [)" + k_ring + "]" + (more.empty() ? "" : ", " + more) + "}";
}

// The cases take in a clock below and above its range, faults that must name the list index and
// the axis, and a pad beside an empty carrier, which is refused for the pair and not for the
// carrier's absent fields.
TEST(MissionFile, ABadFileGivesOneLineNamingTheFileAndTheField) {
    // These 300 pick-ups reach the limit without passing it; the ring that mission_with adds makes
    // 301, so it is the total over the lists that is refused.
    const std::string many_fuel = [] {
        std::string list;
        for (int i = 0; i < 300; ++i) list += std::string(i ? ", " : "") + R"({"position": [0, 50, 0]})";
        return R"("fuel": [)" + list + "]";
    }();
    struct Case {
        std::string text, error;
    };
    const std::vector<Case> cases = {
        {"{", "m.json: malformed JSON: "},
        {mission_with(R"("clock": 5)"), "m.json: clock: 5 is outside 10 to 600"},
        {mission_with(R"("clock": 601)"), "m.json: clock: 601 is outside 10 to 600"},
        {mission_with(R"("clock": "long")"), "m.json: clock: expected a number"},
        {"{" + k_start + R"(, "rings": [{"position": [0, 100, 3000]}]})",
         "m.json: rings[0].position[2]: 3000 is outside -2048 to 2048"},
        {"{" + k_start + R"(, "rings": [{"position": [0, -5, 0]}]})",
         "m.json: rings[0].position[1]: -5 is outside 0 to 1000"},
        {"{" + k_start + R"(, "rings": [{"position": [0, 100]}]})",
         "m.json: rings[0].position: expected [x, y, z]"},
        {"{" + k_start + R"(, "rings": [{"heading": 10}]})",
         "m.json: rings[0].position: missing (expected [x, y, z])"},
        {"{" + k_start + R"(, "rings": [{"position": [0, 100, 200], "size": 20}]})",
         "m.json: rings[0].size: 20 is outside 0.25 to 8"},
        {"{" + k_start + R"(, "rings": []})", "m.json: rings: a mission has at least one ring"},
        {R"({"format": 1, "rings": [{"position": [0, 100, 200]}]})",
         "m.json: start: missing (expected an object)"},
        {R"({"format": 2})", "m.json: expected \"format\": 1"},
        {mission_with(R"("ringz": [])"), "m.json: unknown key \"ringz\""},
        {mission_with(R"("balloons": [{"colour": "pink", "position": [0, 50, 0]}])"),
         "m.json: balloons[0].colour: \"pink\" is not \"green\", \"blue\" or \"red\""},
        {mission_with(R"("pad": {"position": [0, 50, 0]}, "carrier": {})"),
         "m.json: carrier: a mission has a pad or a carrier, not both"},
        {mission_with(R"("carrier": {"position": [0, 4, 0], "heading": 0, "gate": [0, 20, 90], )"
                      R"("trigger": [0, 70, -160], "approach": [[0, 45, -100]]})"),
         "m.json: carrier.approach: expected three points"},
        {mission_with(many_fuel), "m.json: 301 rings, balloons and fuel pick-ups, more than 300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 160));
        Result<Mission> m = parse_mission("m.json", c.text);
        // A text that is accepted ends the test here, before error() is asked of a result that
        // holds a mission.
        ASSERT_FALSE(m.ok());
        const std::string line = m.error().text();
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_EQ(line.substr(0, c.error.size()), c.error);
        // An expected line ending in a space is a prefix, as for malformed JSON, where the
        // parser's own words follow. The others must match to the last character, so extra text
        // after the field's message fails too.
        if (c.error.back() != ' ') {
            EXPECT_EQ(line, c.error);
        }
    }
}

// The start's heading (45) and the ring's (30) differ, so a mix-up between them shows. The carrier
// is left out because a mission with a pad may not have one.
TEST(MissionFile, ReadsEveryPartOfACustomMission) {
    Result<Mission> m = parse_mission(
        "m.json", R"({"format": 1, "name": "Canyon", "start": {"position": [10, 120, -40], "heading": 45},
        "clock": 90,
        "rings": [{"position": [0, 100, 200], "heading": 30, "pitch": -5, "size": 1.5}],
        "balloons": [{"colour": "red", "position": [5, 110, 220]}],
        "fuel": [{"position": [0, 90, 300]}], "pad": {"position": [0, 40, 500]}})");
    ASSERT_TRUE(m.ok()) << m.error().text();
    EXPECT_EQ(m->name, "Canyon");
    EXPECT_EQ(m->start, (MissionPoint{10, 120, -40}));
    EXPECT_EQ(m->heading, 45);
    EXPECT_EQ(m->clock, 90);
    ASSERT_EQ(m->rings.size(), 1u);
    EXPECT_EQ(m->rings[0].heading, 30);
    EXPECT_EQ(m->rings[0].pitch, -5);
    // 1.5 has an exact binary form, as have the whole numbers above, so plain equality needs no
    // tolerance.
    EXPECT_EQ(m->rings[0].size, 1.5);
    ASSERT_EQ(m->balloons.size(), 1u);
    EXPECT_EQ(m->balloons[0].colour, "red");
    EXPECT_EQ(m->fuel, (std::vector<MissionPoint>{{0, 90, 300}}));
    ASSERT_TRUE(m->pad);
    EXPECT_EQ(m->pad->position, (MissionPoint{0, 40, 500}));
    EXPECT_FALSE(m->carrier);
}

// The shipped files read, carry no clock of their own (the mission table's clocks hold), and hold
// the rings the mission table counts.
TEST(MissionFile, TheShippedMissionsReadWithTheirRingCounts) {
    // Indexed from mission 1 at 0: mission 7 is rings[6], which is 9.
    const size_t rings[] = {1, 3, 3, 5, 5, 5, 9, 10, 7, 10};
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        char name[64];
        std::snprintf(name, sizeof name, "scenes/missions/mission-%02d.json", n);
        Result<Mission> m = read_mission_file(std::string(RF_SOURCE_DIR) + "/" + name, name);
        ASSERT_TRUE(m.ok()) << m.error().text();
        EXPECT_EQ(m->rings.size(), rings[n - 1]);
        EXPECT_FALSE(m->clock);
        // The carrier belongs to mission 6 alone and the pad to mission 9 alone, which also keeps
        // to the reader's rule against having both.
        EXPECT_EQ(m->carrier.has_value(), n == 6);
        EXPECT_EQ(m->pad.has_value(), n == 9);
    }
}

// Two failures with different owners: a fault inside the mission file is told with that file's
// path and field, while a bad path to it is told with the scene's name, the object and its key.
TEST(MissionFile, AScenePlacingABadMissionFailsWithTheMissionFilesLine) {
    const std::string root = std::string(RF_SOURCE_DIR) + "/tests/mission/fixtures";
    std::vector<SceneProblem> problems;
    std::optional<SceneDesc> desc = parse_scene_file(root, "layout.json", problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].text(), "missions/bad-ring.json: rings[1].position[1]: 1200 is outside 0 to 1000");

    // Emptied so that the count below covers the second scene alone.
    problems.clear();
    parse_scene_text(
        root, "inline.json",
        R"({"objects": [{"name": "L", "generate": "mission_layout", "file": "../x.json", "number": 1}]})",
        problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].text(),
              "inline.json: object \"L\": file: the path must stay inside the scene folder");
}

}  // namespace
}  // namespace rf
