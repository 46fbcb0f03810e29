/*
 * Loads small scene files through Scenes into a fresh Engine and checks what comes out: the object
 * tree with its resolved references, the order of the component hooks, the progress of a
 * background load, and the log line a bad file produces. Recorder components stand in the fixture
 * scenes; the loader fills their fields from the file, and their hooks append to the list behind
 * events(), which outlives an engine and so has to be emptied before a test reads it. Failure
 * cases pair an input file with a piece of the line it must log, and check that the failed load
 * leaves nothing behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/scene/scene_file.h"
#include "platform/scene/scenes.h"
#include "platform/temp_folder.h"
#include "support/spy.h"

namespace rf {
namespace {
using test::events;
using test::frames;

class Recorder : public Component {
  public:
    std::string label;
    int32_t count = 0;
    Ref<SceneObject> target;
    Ref<Recorder> peer;
    std::vector<Ref<SceneObject>> list;
    std::vector<Binding> on_click;
    int32_t noted = 0;
    // The label is already the file's value here: the order test expects "manager.create", so
    // fields must be filled before creation hooks run.
    void on_create() override { events().push_back(label + ".create"); }
    void on_start() override { events().push_back(label + ".start"); }
    // Called through on_click bindings from the scene file, whose argument ends up in noted.
    void note(int32_t n) { noted = n; }
    static void bind(TypeBuilder<Recorder>& t) {
        // These names are the ones a scene file may use; noted is left out, so a nonzero value
        // there shows that note() ran.
        RF_FIELDS(t, label, count, target, peer, list, on_click);
        RF_METHODS(t, note);
    }
};
RF_COMPONENT(Recorder)

// Keeps its object alive across loads, as the game's long-lived managers do.
class Keeper : public Component {
  public:
    // Done at creation so that the mark is in place before a later load clears the old scene.
    void on_create() override { engine().keep_alive(&object()); }
};
RF_COMPONENT(Keeper)

struct SceneLoading : ::testing::Test {
    Engine engine;
    // Must stay below engine: members are initialised in declaration order, and this reference is
    // taken from it.
    Scenes& scenes = engine.service<Scenes>();
    void SetUp() override {
        events().clear();
        scenes.set_root(std::string(RF_SOURCE_DIR) + "/tests/scenes/fixtures");
    }
    // Finds inactive objects too, which Ring2 needs, and gives null for a missing path so that a
    // test can assert on it.
    Recorder* recorder(const char* path) {
        SceneObject* o = engine.find_any(path);
        return o ? o->get_component<Recorder>() : nullptr;
    }
};

TEST_F(SceneLoading, FixtureLoadsAndItsReferencesResolve) {
    ASSERT_TRUE(scenes.load_now(0));
    EXPECT_EQ(scenes.current_build_index(), 0);
    Recorder* manager = recorder("Manager");
    ASSERT_NE(manager, nullptr);
    SceneObject* pad = engine.find("Pad");
    EXPECT_EQ(manager->target.get(), pad);
    EXPECT_EQ(manager->peer.get(), recorder("Ring2"));
    ASSERT_EQ(manager->list.size(), 2u);
    EXPECT_EQ(manager->list[1].get(), engine.find("Ring1"));
    EXPECT_EQ(pad->tag(), "landstay");
    EXPECT_NEAR(pad->transform().position().y, 2.0f, 1e-6f);
    EXPECT_NEAR(pad->transform().euler().y, 90.0f, 1e-3f);
    // Runs the binding as read from the file: it has to find note() on the pad's Recorder and pass
    // 7, which the next check reads back.
    EXPECT_TRUE(invoke(manager->on_click));
    EXPECT_EQ(pad->get_component<Recorder>()->noted, 7);
}

TEST_F(SceneLoading, TemplatesArePlacedWithOverridesAndScopedIds) {
    ASSERT_TRUE(scenes.load_now(0));
    Recorder* ring1 = recorder("Ring1");
    Recorder* ring2 = recorder("Ring2");
    ASSERT_TRUE(ring1 && ring2);
    EXPECT_EQ(ring1->label, "ring");
    // Ring1 keeps the label "ring", while Ring2's placement replaces it for its own copy only; the
    // same holds for the glow below it.
    EXPECT_EQ(ring2->label, "ring two");
    EXPECT_EQ(recorder("Ring2/Glow")->label, "glow two");
    EXPECT_EQ(ring1->target.get(), engine.find("Ring1/Glow")) << "each copy's #glow is its own";
    EXPECT_EQ(ring2->target.get(), engine.find_any("Ring2/Glow"));
    EXPECT_NEAR(engine.find("Ring1")->transform().position().z, 10.0f, 1e-6f);
    EXPECT_FALSE(engine.find_any("Ring2")->active_self());
    EXPECT_EQ(engine.find("Ring1")->tag(), "coin");
}

// A load's worker starts building each asset as the parser names it, and a quitting app stops the
// parse without a problem to report.
TEST_F(SceneLoading, TheParserNamesAssetsAsItMeetsThemAndGivesUpWhenStopped) {
    std::vector<SceneProblem> problems;
    std::vector<std::string> heard;
    std::atomic<bool> stop{false};
    // The parser gets the address of stop, not its value, so setting the flag later affects the
    // second parse through the same hooks.
    ParseHooks hooks{[&](const std::string& name) { heard.push_back(name); }, &stop};
    auto menu = parse_scene_file(RF_SOURCE_DIR, "scenes/menu.json", problems, hooks);
    ASSERT_TRUE(menu && problems.empty());
    EXPECT_GT(menu->assets.size(), 10u);
    // Same names in the same order: a name announced twice, or listed but never announced, would
    // fail here.
    EXPECT_EQ(heard, menu->assets);
    stop = true;
    // A stopped parse returns nothing and adds no problem, so an empty result by itself does not
    // mean that the file is broken.
    EXPECT_FALSE(parse_scene_file(RF_SOURCE_DIR, "scenes/menu.json", problems, hooks));
    EXPECT_TRUE(problems.empty());
}

TEST_F(SceneLoading, EveryCreationHookRunsBeforeAnyStartInFileOrder) {
    ASSERT_TRUE(scenes.load_now(0));
    // The list is read after one frame, by which time both rounds of hooks must have run.
    frames(engine, 1);
    // All four creations come before the first start, and within each round a parent comes before
    // its child: ring, then glow.
    std::vector<std::string> expected = {"manager.create", "pad.create", "ring.create", "glow.create",
                                         "manager.start",  "pad.start",  "ring.start",  "glow.start"};
    EXPECT_EQ(events(), expected) << "Ring2 is inactive: no hooks";
}

TEST_F(SceneLoading, BrokenFilesNameTheFileObjectAndFieldAndNothingStarts) {
    // Each message is a fragment searched for in the log. Objects are named by their path from the
    // root, as in "A/B", and list entries count from [0].
    const std::tuple<const char*, const char*> cases[] = {
        {"unknown_type.json", "object \"A\": Nonexistent: unknown component type"},
        {"abstract_type.json", "object \"A/B\": Collider: \"Collider\" is abstract"},
        {"unknown_field.json", "object \"A\": Recorder.colour: unknown field"},
        {"unknown_method.json",
         "object \"A\": Recorder.on_click: [0]: no component of \"A\" has a method \"fly\""},
        {"unknown_id.json", "object \"A\": Recorder.target: no object with id \"nowhere\""},
        {"duplicate_id.json", "object \"B/C\": id: duplicate id \"x\""},
        {"wrong_type.json", "object \"A\": Recorder.count: expected a whole number"},
        {"missing_template.json", "object \"A/T\": use: missing template \"scenes/templates/absent.json\""},
        {"malformed.json", "malformed JSON"},
        {"too_deep.json", "nesting deeper than"},
        {"template_cycle.json",
         "scenes/templates/loop.json: object \"Again\": use: template \"scenes/templates/loop.json\" uses "
         "itself"},
        {"bad_transform.json", "object \"A\": transform.position: expected an array of 3 numbers"},
        {"unknown_key.json", "object \"A\": colour: unknown key"},
        {"bad_argument.json", "Recorder.on_click: [0]: note: argument 1: expected a whole number"},
        {"placement_name.json", "object \"Object\": name: expected a string"},
        {"enum_number.json", "object \"A\": Slider.direction: unknown value 99"},
        {"animator_property.json", "Animator.states: [0]: tracks: [0]: property: unknown value 99"},
        {"use_parent.json",
         "object \"A/T\": use: template \"../../../../../../etc/passwd\": the path must stay inside the "
         "scene "
         "folder"},
        {"use_device.json", "object \"A/T\": use: template \"/dev/zero\": the path must stay inside"},
        {"placement_components.json", "object \"P\": components: expected an array"},
        {"huge_number.json", "object \"A\": transform.position: [1]: number out of range"},
    };
    for (auto& [file, message] : cases) {
        LogCapture log;
        // The engine and the event list are shared by all cases, so what one case left behind
        // would be blamed on the next.
        events().clear();
        std::string path = std::string("broken/") + file;
        EXPECT_FALSE(scenes.load_file_now(path)) << file;
        // The second form is for template_cycle.json, where the fault lies in the template and the
        // line names scenes/templates/loop.json instead of the scene that was asked for.
        EXPECT_TRUE(log.contains("scenes: " + path) || log.contains("scenes: scenes/templates/"))
            << file << " names its file";
        EXPECT_TRUE(log.contains(message))
            << file << ": " << (log.lines().empty() ? "" : log.lines()[0].text);
        EXPECT_TRUE(engine.roots().empty()) << file;
        EXPECT_TRUE(events().empty()) << file << ": no hook of a broken scene runs";
    }
}

// Files made on the spot: too large to keep in the tree, or not regular files at all.
TEST_F(SceneLoading, ExpansionAndReadingAreBoundedWithOneLine) {
    namespace fs = std::filesystem;
    test::TempFolder root;
    fs::create_directories(root / "t");
    auto write = [&](const std::string& file, const std::string& text) {
        std::ofstream(root / file) << text;
    };
    // Builds a scene with one object "F" holding n placements of the template; n = 2 gives
    // children [{"use": "x"}, {"use": "x"}].
    auto placements = [](const std::string& use, int n) {
        std::string list;
        for (int i = 0; i < n; ++i) list += std::string(i ? ", " : "") + "{\"use\": \"" + use + "\"}";
        return "{\"objects\": [{\"name\": \"F\", \"children\": [" + list + "]}]}";
    };
    // Six levels of ten placements each ask for a million objects from a few hundred bytes.
    write("t/fan0.json", R"({"objects": [{"name": "Leaf"}]})");
    // Level 4 holds 10000 leaves and level 5 holds 100000, so the limit of 20000 is passed well
    // before the top level is fully expanded.
    for (int level = 1; level <= 6; ++level)
        write("t/fan" + std::to_string(level) + ".json",
              placements("t/fan" + std::to_string(level - 1) + ".json", 10));
    write("fan.json", R"({"objects": [{"use": "t/fan6.json", "name": "Top"}]})");
    // Forty placements of a template padded to a mebibyte read forty mebibytes.
    write("t/pad.json", "/*" + std::string(size_t(1) << 20, ' ') + R"(*/ {"objects": [{"name": "Pad"}]})");
    // Only the total can trip here: 40 MiB is over the 32 MiB limit, while each file is under 4
    // MiB and the objects are far fewer than 20000. It also shows that a template counts again for
    // each placement.
    write("pad.json", placements("t/pad.json", 40));
    // resize_file needs an existing file, so an empty one is made first and then stretched to 5
    // MiB, over the 4 MiB limit for one file.
    std::ofstream(root / "t/big.json").close();
    fs::resize_file(root / "t/big.json", size_t(5) << 20);  // sparse: no disk space used
    write("big.json", R"({"objects": [{"use": "t/big.json", "name": "Big"}]})");
    // Nothing ever writes to this pipe, so an ordinary blocking open for reading would hang the
    // test; the loader has to refuse it by its file type.
    ASSERT_EQ(mkfifo((root / "t/pipe.json").c_str(), 0600), 0);
    write("pipe.json", R"({"objects": [{"use": "t/pipe.json", "name": "Pipe"}]})");

    // Replaces the fixture folder chosen in SetUp, so the paths below are relative to the
    // temporary folder.
    scenes.set_root(root.path().string());
    const std::tuple<const char*, const char*> cases[] = {
        {"fan.json", "the scene expands to more than 20000 objects"},
        {"pad.json", "template \"t/pad.json\": the scene reads more than 32 MiB of files"},
        {"big.json", "object \"Big\": use: template \"t/big.json\": larger than 4 MiB"},
        {"pipe.json", "object \"Pipe\": use: template \"t/pipe.json\": not a regular file"},
    };
    for (auto& [file, message] : cases) {
        LogCapture log;
        EXPECT_FALSE(scenes.load_file_now(file)) << file;
        EXPECT_TRUE(log.contains(message))
            << file << ": " << (log.lines().empty() ? "" : log.lines()[0].text);
        EXPECT_TRUE(engine.roots().empty()) << file;
    }
}

TEST_F(SceneLoading, BackgroundLoadReportsMonotonicProgressAndActivatesAtAFrameStart) {
    ASSERT_TRUE(scenes.load_now(0));
    auto load = scenes.load_async(1);
    float last = load->progress();
    EXPECT_FALSE(load->done());
    int frames_taken = 0;
    // The cap of 100 frames turns a load that never finishes into a failed assertion after the
    // loop instead of an endless one.
    while (!load->done() && frames_taken < 100) {
        // Checked before the frame is stepped, while done() is still false: the old scene may
        // vanish only in the same frame that completes the load.
        EXPECT_NE(engine.find_any("Manager"), nullptr) << "the old scene runs until activation";
        frames(engine, 1);
        ++frames_taken;
        // Equal is allowed, since a frame may pass without any progress.
        EXPECT_GE(load->progress(), last);
        last = load->progress();
    }
    ASSERT_TRUE(load->done());
    EXPECT_FALSE(load->failed());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(scenes.current_build_index(), 1);
    EXPECT_EQ(engine.find_any("Manager"), nullptr);
    EXPECT_NE(engine.find("Other"), nullptr);
}

TEST_F(SceneLoading, KeptAliveObjectSurvivesALoadAndTheNewCopyIsThereToo) {
    ASSERT_TRUE(scenes.load_now(0));
    frames(engine, 1);
    // A Ref tests false once its object is destroyed, so it can be checked after the load, where a
    // raw pointer could dangle.
    Ref<SceneObject> keeper(engine.find("Keeper"));
    ASSERT_TRUE(scenes.load_now(1));
    frames(engine, 1);
    EXPECT_TRUE(keeper) << "kept alive";
    int keepers = 0;
    engine.for_each_object([&](SceneObject& o) {
        // The comparison adds 1 for each match, and returning true keeps the walk going so that a
        // second Keeper is counted too.
        keepers += o.name() == "Keeper";
        return true;
    });
    EXPECT_EQ(keepers, 2)
        << "the second scene's copy exists beside it (the game's duplicate rule removes it)";
}

TEST_F(SceneLoading, TagSearchForgetsTheObjectsOfAnUnloadedScene) {
    ASSERT_TRUE(scenes.load_now(0));
    EXPECT_EQ(engine.count_with_tag("coin"), 1u) << "Ring2 is inactive";
    ASSERT_TRUE(scenes.load_now(1));
    // Still one, now the new scene's object; an entry left over from the first scene would make it
    // two.
    EXPECT_EQ(engine.count_with_tag("coin"), 1u);
    EXPECT_EQ(engine.find_with_tag("coin")->name(), "Other");
}

TEST_F(SceneLoading, ABadBuildTableIsOneLineNamingItsFileAndLeavesNoScenes) {
    namespace fs = std::filesystem;
    // The first member is the text of build.json, and null means that the file is not written at
    // all. Entries count from 0, so the 7 in the last case is entry 1.
    const std::tuple<const char*, const char*> cases[] = {
        {nullptr, ": cannot read the file"},
        {"{\"scenes\": [", "scenes/build.json: malformed JSON"},
        {"[\"scenes/a.json\"]", "scenes/build.json: expected {\"scenes\": [\"scenes/x.json\", ...]}"},
        {"{\"scenes\": \"scenes/a.json\"}", "scenes/build.json: expected {\"scenes\""},
        {"{\"scenes\": [\"scenes/a.json\", 7]}",
         "scenes/build.json: scenes: entry 1 is not a scene file name"},
    };
    for (auto& [text, message] : cases) {
        test::TempFolder root;
        fs::create_directories(root / "scenes");
        if (text) std::ofstream(root / "scenes/build.json") << text;
        // Opened before set_root so that it hears the line whether the table is read there or at
        // build_table(); the two together may log only one.
        LogCapture log;
        scenes.set_root(root.path().string());
        EXPECT_TRUE(scenes.build_table().empty()) << message;
        // Has to be an ASSERT, because the checks after it index the first line.
        ASSERT_EQ(log.lines().size(), 1u) << message;
        EXPECT_EQ(log.lines()[0].text.rfind("scenes: ", 0), 0u) << log.lines()[0].text;
        EXPECT_NE(log.lines()[0].text.find(message), std::string::npos) << log.lines()[0].text;
    }
}

TEST_F(SceneLoading, UnknownBuildIndexFailsWithALine) {
    LogCapture log;
    auto load = scenes.load_async(9);
    // The load is finished at once, without a frame being stepped. done() is true for a failure as
    // well, so a caller has to ask failed() before relying on the new scene.
    EXPECT_TRUE(load->done());
    EXPECT_TRUE(load->failed());
    EXPECT_TRUE(log.contains("scenes: no scene has build index 9"));
}

}  // namespace
}  // namespace rf
