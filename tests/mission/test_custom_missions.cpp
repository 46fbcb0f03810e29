// Custom missions: recorded in free flight, proven by the autopilot in a child process, listed on the
// menu's page with the author time and the player's best, shared by a code through the clipboard
// and flown in the free flight scene's own run, which pays nothing.
#include <gmock/gmock.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "mission/custom_mission_run.h"
#include "mission/custom_missions_page.h"
#include "mission/custom_records.h"
#include "mission/mission_proof.h"
#include "mission_fixture.h"
#include "platform/temp_folder.h"
#include "platform/ui/button.h"

namespace rf {
namespace {

using ::testing::MatchesRegex;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an error, so the caller's own checks have to notice it.
std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The parent folders are made first because a file stream does not create them. An existing file
// is replaced, which is how a test edits a mission in place. The stream is a temporary, closed at
// the end of the statement, so the text can be read back or passed to a child right away.
void write_text(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The game's console on a script, in a process of its own (the way a player's game would run):
// what it printed, one reply a line.
std::vector<std::string> console_run(const std::string& script, const std::filesystem::path& data_dir,
                                     const test::TempFolder& scratch, const std::string& name) {
    // Script and output are both named after the run, so two runs can share one scratch folder
    // without overwriting each other.
    write_text(scratch / (name + ".script"), script);
    Result<ChildProcess> game =
        ChildProcess::start({RF_RINGFLIGHT, "--headless", "--script", (scratch / (name + ".script")).string(),
                             "--data-dir", data_dir.string()},
                            scratch / (name + ".out"));
    // An ASSERT cannot be used in a function that returns a value, so the failure is noted here
    // and an empty list returned. The caller's check on the number of replies then ends the test.
    EXPECT_TRUE(game) << game.error().text();
    if (!game) return {};
    // The deadline is real time. When it passes, the loop just ends and the replies printed so far
    // are returned, so a stalled game shows up as a wrong count.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!game->poll() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> replies;
    std::istringstream lines(read_all(scratch / (name + ".out")));
    // Searching backwards from position 0 is a "starts with" test. Anything else the game prints
    // is dropped, so the reply at index i belongs to the script's command i, counted from 0.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("ok", 0) == 0 || line.rfind("error", 0) == 0) replies.push_back(line);
    return replies;
}

// Rows below this path are numbered from 1: "Row1" is the first mission listed.
const char* const k_rows = "MenuCanvas/CustomMissions/List/Rows/";

TEST(CustomMissions, RecordedInFreeFlightProvenSharedAndCompletedOnAFreshDataFolder) {
    // Both data folders, "first" and "second", lie in this one. The two games share no data
    // folder: only the code read from the first run's output carries the mission over.
    test::TempFolder scratch;
    // Recorded: three rings dropped a few seconds apart on the flight out of the start, then saved.
    const std::string record = std::string(
                                   "boot 8\nkey e down\nseconds 2.5\nkey e up\nseconds 1\n"
                                   "key r down\nframes 1\nkey r up\nseconds 3\n"
                                   "key r down\nframes 1\nkey r up\nseconds 3\n"
                                   "key r down\nframes 1\nkey r up\n"
                                   "key f5 down\nframes 1\nkey f5 up\n"
                                   "prefs set claimcash 1\nboot 1\n"
                                   "click MenuCanvas/MainMenu/CustomMissionsButton\ncustom wait\n"
                                   "text ") +
                               k_rows + "Row1/Status\nclick " + k_rows + "Row1/Code\nclipboard\n";
    std::vector<std::string> out = console_run(record, scratch / "first", scratch, "record");
    // The script has 26 commands and each must have its reply, since the lines below pick replies
    // by index: 23 is the row's status and 25 the clipboard.
    ASSERT_EQ(out.size(), 26u) << ::testing::PrintToString(out);
    for (const std::string& line : out) EXPECT_EQ(line.rfind("ok", 0), 0u) << line;
    ASSERT_THAT(out[23], MatchesRegex(R"x(ok "Author [0-9]+\.[0-9] s   Not flown yet")x"));
    ASSERT_THAT(out[25], MatchesRegex(R"x(ok "RF1-[A-Za-z0-9_-]+")x"));
    EXPECT_TRUE(std::filesystem::exists(scratch / "first" / "missions" / "free-flight-1.json"));
    // The number starts after the 11 characters of `ok "Author ` and ends before " s ". With
    // "12.3" the search finds position 15, and 15 - 11 leaves its 4 characters.
    const std::string author_time = out[23].substr(11, out[23].find(" s ") - 11);
    // Skips the 4 characters of `ok "` and drops the closing quote, hence the size less 5.
    const std::string shared = out[25].substr(4, out[25].size() - 5);

    // A fresh data folder: the code pasted (a damaged one first), proven again, flown by the bot.
    std::string damaged = shared;
    // Swapping the last character for another one the code's alphabet allows keeps the length and
    // shape, so the checksum is what has to catch it. Choosing between A and B makes sure that the
    // character really changes.
    damaged.back() = damaged.back() == 'A' ? 'B' : 'A';
    const std::string page = "MenuCanvas/CustomMissions/";
    const std::string fly =
        "prefs set claimcash 1\nboot 1\nclick MenuCanvas/MainMenu/CustomMissionsButton\n"
        "clipboard set " +
        damaged + "\nclick " + page + "PasteButton\ntext " + page +
        "Status\n"
        "clipboard set " +
        shared + "\nclick " + page + "PasteButton\ntext " + page +
        "Status\ncustom wait\n"
        "text " +
        k_rows + "Row1/Status\nclick " + k_rows +
        "Row1/Play\nseconds 1\nautopilot on\nseconds 60\n"
        "text UICamera/CustomResult/Title\nprefs get Cash\nprefs get LockLevel\n";
    out = console_run(fly, scratch / "second", scratch, "fly");
    // Of the 18 replies, 5 and 8 are the page's status after each paste, 10 the row once proven,
    // 15 the result's title and 16 and 17 the two stored values.
    ASSERT_EQ(out.size(), 18u) << ::testing::PrintToString(out);
    EXPECT_EQ(out[5], R"x(ok "share code: damaged (the checksum does not match)")x");
    EXPECT_EQ(out[8], R"x(ok "Imported as missions/imported-1.json")x");
    // The second game flies its own proof in a fresh folder, so equal times mean that the imported
    // layout and the autopilot's flight repeat to a tenth of a second.
    EXPECT_EQ(out[10], "ok \"Author " + author_time + " s   Not flown yet\"") << "the same flight";
    EXPECT_EQ(out[15], R"x(ok "MISSION COMPLETE")x");
    EXPECT_EQ(out[16], "ok 0") << "no Cash";
    EXPECT_EQ(out[17], "ok 0") << "nothing unlocked";
    // The child wrote these records, so reading them here checks what reached the disk rather than
    // what the game showed.
    const CustomRecords records((scratch / "second").string());
    ASSERT_EQ(records.all().count("imported-1.json"), 1u);
    const CustomRecord& r = records.all().at("imported-1.json");
    // Both times are optional, and they are tested before the comparison below dereferences them.
    ASSERT_TRUE(r.author_time && r.best_time);
    EXPECT_GE(*r.best_time, *r.author_time) << "started a second late";
}

// Missions written for the proof: a start over the sea, flying north.
std::string mission_text(const std::string& rings, const std::string& more = "") {
    // `rings` goes inside the array, as objects separated by commas. `more` follows the closed
    // array, so it has to bring its own leading comma; left empty, the mission has no clock entry.
    return R"x({"format": 1, "start": {"position": [0, 110, -60], "heading": 0}, "rings": [)x" + rings + "]" +
           more + "}";
}

TEST(CustomMissionProof, SaysWhyTheAutopilotCannotFinish) {
    test::TempFolder folder;
    // The rings lie 260 and then 250 units on from the start at z = -60, with a climb of 10. At 30
    // units a second, the speed at full throttle without boost, that is about 17 s: well inside a
    // clock of 60 and beyond one of 10.
    const std::string near = R"x({"position": [0, 110, 200]}, {"position": [0, 120, 450]})x";
    const struct {
        const char* name;
        std::string text;
        // MatchesRegex must match the whole line, so a pattern leaves nothing out. The times
        // needed are left open as digits, while limits taken from the mission, such as 10.0, are
        // spelled out.
        std::string expected;  // the answer line, as a pattern
    } cases[] = {
        {"proven", mission_text(near, R"x(, "clock": 60)x"), R"(proof: proven [0-9]+\.[0-9]{3})"},
        {"clock", mission_text(near, R"x(, "clock": 10)x"),
         R"(proof: unproven clock too short: needs [0-9]+\.[0-9] s of 10\.0 s)"},
        // The aircraft cannot climb past 350.
        {"high", mission_text(R"x({"position": [0, 900, 300]})x", R"x(, "clock": 10)x"),
         R"(proof: unproven ring 1 unreachable: not reached in 50\.0 s)"},
        // Corner to corner with no fuel on the way: far more than a tank's two minutes.
        {"far",
         mission_text(R"({"position": [1900, 150, 1900]}, {"position": [-1900, 150, 1900]},
                         {"position": [-1900, 150, -1900]})",
                      R"x(, "clock": 600)x"),
         R"(proof: unproven out of fuel before ring [0-9])"},
        {"carrier", read_all(std::string(RF_SOURCE_DIR) + "/scenes/missions/mission-06.json"),
         R"(proof: unproven a carrier landing flies only in the shipped missions)"},
        {"bad", mission_text(R"x({"position": [0, 1200, 0]})x"),
         R"(proof: unproven bad\.json: rings\[0\]\.position\[1\]: 1200 is outside 0 to 1000)"},
    };
    // One engine serves every case in turn, so a proof must not be swayed by what the one before
    // it left behind.
    Engine engine;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's name becomes the file's name, and the "bad" case expects to read it back in
        // its reason as bad.json.
        const auto file = folder / (std::string(c.name) + ".json");
        write_text(file, c.text);
        const std::string line = proof_line(fly_proof(engine, file.string()));
        EXPECT_THAT(line, MatchesRegex(c.expected));
        // The answer survives the trip through a child's output.
        std::optional<ProofOutcome> back = read_proof_output("[info] noise\n" + line + "\n");
        ASSERT_TRUE(back);
        // The lines are compared, not the outcomes, because a proven time is printed with three
        // decimals and may lose digits on the way.
        EXPECT_EQ(proof_line(*back), line);
    }
    // Both lines carry the right prefix, but one has no number after "proven" and the other an
    // unknown word. Neither may be taken for an answer, so the result is empty.
    EXPECT_FALSE(read_proof_output("proof: proven soon\nproof: maybe\n"));
}

TEST(CustomMissionProof, AChildWithoutAnAnswerOrThatCannotStartIsUnproven) {
    // The first program starts and exits with 1 without printing; the second never starts. Both
    // must come back through poll() as an ordinary unproven outcome with its reason. Neither
    // program reads the mission, so its path need not exist.
    for (const auto& [program, reason] :
         {std::pair{"/bin/false", "the proof stopped without an answer (exit 1)"},
          std::pair{"/nonexistent/ringflight",
                    "cannot start /nonexistent/"
                    "ringflight: No such file or "
                    "directory"}}) {
        ProofRunner runner("", "", program);
        runner.queue({"a.json", "/tmp/a.json", "x"});
        runner.queue({"a.json", "/tmp/a.json", "x"});  // once only
        std::vector<ProofRunner::Done> done;
        // Up to 2000 polls 5 ms apart wait about 10 s at least, and the loop stops at the first
        // poll that returns something.
        for (int i = 0; i < 2000 && done.empty(); ++i) {
            done = runner.poll();
            if (done.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(done.size(), 1u) << program;
        EXPECT_FALSE(done[0].outcome.proven);
        EXPECT_EQ(done[0].outcome.reason, reason);
        // A result is handed out once. If the second queue() call had counted, its run would show
        // up here or keep the runner busy.
        EXPECT_TRUE(runner.poll().empty());
        EXPECT_FALSE(runner.busy());
    }
}

// The page runs in this process on the test's own data folder, while its proofs run the real game
// as child processes. A test therefore has to keep passing frames and real time until they are
// done.
class CustomMissionsPageTest : public test::MissionTest {
  public:
    test::TempFolder data;
    void SetUp() override {
        // This is static and outlasts the fixture, so TearDown clears it for the tests that
        // follow.
        ProofRunner::default_program = RF_RINGFLIGHT;
        restart({.data_dir = data.path().string()});
        // Set after the restart, which is what moves the engine to this test's data folder.
        prefs().set_int("claimcash", 1);
    }
    void TearDown() override { ProofRunner::default_program.clear(); }
    void open_page() {
        ASSERT_TRUE(engine().service<Scenes>().load_now(1));
        frame();
        tap("MenuCanvas/MainMenu/CustomMissionsButton");
    }
    // The result is dereferenced unchecked, so call this only while the menu scene is loaded.
    CustomMissionsPage& page() { return *engine().find_component<CustomMissionsPage>(); }
    void wait_for_proofs() {
        // Frames let the page collect its answers, and the sleep gives the children real time to
        // fly. 6000 rounds of 5 ms allow at least 30 s.
        for (int i = 0; i < 6000 && page().proving(); ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // A failed ASSERT leaves only this helper; the test's body carries on after the call.
        ASSERT_FALSE(page().proving());
    }
    std::string row_text(int row, const char* part) {
        return object((std::string(k_rows) + "Row" + std::to_string(row) + "/" + part).c_str())
            .get_component<Text>()
            ->text;
    }
    // Reads the button's state instead of pressing it, so asking does not start a flight.
    bool playable(int row) {
        return object((std::string(k_rows) + "Row" + std::to_string(row) + "/Play").c_str())
            .get_component<Button>()
            ->interactable;
    }
};

TEST_F(CustomMissionsPageTest, ListsEveryFileProvesTheGoodOnesOnceAndFliesThemWithTheirClock) {
    // The files' first letters fix the order: a, b and c are expected in rows 1, 2 and 3.
    const auto missions = data / "missions";
    write_text(
        missions / "a-short.json",
        mission_text(R"x({"position": [0, 110, 200]}, {"position": [0, 120, 450]})x", R"x(, "clock": 30)x"));
    write_text(missions / "b-broken.json", R"x({"format": 1, "rings": []})x");
    write_text(missions / "c-tight.json",
               mission_text(R"x({"position": [0, 110, 200]}, {"position": [0, 120, 450]})x",
                            R"x(, "clock": 10, "name": "Tight")x"));
    open_page();
    EXPECT_EQ(row_text(1, "Status"), "Proving: the autopilot flies it...");
    // A file that does not parse needs no flight, so its reason is there at once, while row 1
    // still waits for its proof.
    EXPECT_EQ(row_text(2, "Status"), "Bad file: b-broken.json: start: missing (expected an object)");
    wait_for_proofs();
    // A mission without a name is listed under its file name; row 3 has one and shows "Tight".
    EXPECT_EQ(row_text(1, "Name"), "a-short.json");
    EXPECT_THAT(row_text(1, "Status"), MatchesRegex(R"x(Author [0-9]+\.[0-9] s   Not flown yet)x"));
    EXPECT_TRUE(playable(1));
    EXPECT_FALSE(playable(2));
    EXPECT_EQ(row_text(3, "Name"), "Tight");
    EXPECT_THAT(row_text(3, "Status"),
                MatchesRegex(R"x(Unproven: clock too short: needs [0-9]+\.[0-9] s of 10\.0 s)x"));
    EXPECT_FALSE(playable(3));

    // Proofs are kept for the layout: reopening proves nothing again, an edit proves it anew.
    tap("MenuCanvas/CustomMissions/BackButton");
    tap("MenuCanvas/MainMenu/CustomMissionsButton");
    // Row 3 failed its proof, yet it is not flown again either: a failed answer is kept just like
    // a good one.
    EXPECT_FALSE(page().proving());
    // The same file with another layout: one ring 260 units ahead and a clock of 30, which the
    // autopilot can meet.
    write_text(missions / "c-tight.json",
               mission_text(R"x({"position": [0, 110, 200]})x", R"x(, "clock": 30)x"));
    page().refresh();
    EXPECT_TRUE(page().proving());
    wait_for_proofs();
    EXPECT_TRUE(playable(3));

    // The back key leaves the page for the main page, and only for it.
    press_back();
    EXPECT_TRUE(shown("MenuCanvas/MainMenu"));
    // One press must not be handled twice, first by this page and then by the main page, which
    // would open the quit question.
    EXPECT_FALSE(shown("MenuCanvas/QuitOptions"));
    EXPECT_FALSE(shown("MenuCanvas/CustomMissions"));
    tap("MenuCanvas/MainMenu/CustomMissionsButton");

    // Flown by hand (no throttle): the clock runs out and nothing is paid.
    tap((std::string(k_rows) + "Row1/Play").c_str());
    ASSERT_TRUE(run_until([&] { return engine().service<Scenes>().current_build_index() == 8; }, 3));
    CustomMissionRun& run = *engine().find_component<CustomMissionRun>();
    EXPECT_FALSE(shown("UICamera/HUD/DropRing"));
    EXPECT_TRUE(shown("UICamera/CustomHud"));
    EXPECT_EQ(run.time_limit(), 30);
    // The clock of 30 s plus 2 s of margin. With the throttle untouched no ring is reached, hence
    // "0 of 2" below.
    ASSERT_TRUE(run_until([&] { return run.outcome() != CustomOutcome::flying; }, 32));
    EXPECT_EQ(run.outcome(), CustomOutcome::time_up);
    EXPECT_EQ(object("UICamera/CustomResult/Text").get_component<Text>()->text,
              "The clock ran out. Rings 0 of 2.");
    EXPECT_EQ(prefs().get_int("Cash"), 0);
    // RETRY flies it again; MENU leaves, and free flight is free flight again.
    tap("UICamera/CustomResult/Retry");
    ASSERT_TRUE(run_until([&] { return engine().find_component<CustomMissionRun>() != &run; }, 3));
    EXPECT_TRUE(shown("UICamera/CustomHud"));
    press_back();
    ASSERT_TRUE(run_until([&] { return engine().service<Scenes>().current_build_index() == 1; }, 3));
    // Loaded directly and not from a row: the mission chosen earlier must not stick to the scene.
    ASSERT_TRUE(engine().service<Scenes>().load_now(8));
    frame();
    EXPECT_TRUE(shown("UICamera/HUD/DropRing"));
    EXPECT_FALSE(shown("UICamera/CustomHud"));
}

TEST(CustomRecordsFile, KeepsRecordsPerLayoutAndMovesADamagedFileAside) {
    test::TempFolder data;
    Mission m;
    m.rings.push_back({});
    const std::string layout = mission_identity(m);
    {
        // The inner block ends this object before the file is read again, so the values below must
        // come from disk. of() returns a reference into the records, which is why writing through
        // `r` is enough for save().
        CustomRecords records(data.path().string());
        CustomRecord& r = records.of("x.json", layout);
        r.author_time = 12.5;
        r.best_time = 13.25;
        ASSERT_TRUE(records.save());
    }
    CustomRecords again(data.path().string());
    EXPECT_EQ(again.of("x.json", layout).best_time, 13.25);
    // Changing only a ring's size must change the identity too, so a record never passes to a
    // mission that merely has the same file name.
    m.rings[0].size = 2;
    EXPECT_NE(mission_identity(m), layout);
    EXPECT_FALSE(again.of("x.json", mission_identity(m)).author_time) << "another layout starts afresh";

    // JSON cut off in the middle, as an interrupted write could leave it.
    write_text(data / "custom-missions.json", "{\"format\": 1, \"missions\": [");
    // Loading alone moves the file aside, with no save() needed. The records start empty and the
    // old content stays on disk under the new name.
    CustomRecords damaged(data.path().string());
    EXPECT_TRUE(damaged.all().empty());
    EXPECT_TRUE(std::filesystem::exists(data / "custom-missions.json.damaged"));
}

}  // namespace
}  // namespace rf
