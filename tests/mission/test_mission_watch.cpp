// Live reload: an edited mission file rebuilds the shown layout within a second; a broken edit shows
// its one line on screen and keeps the last good layout; without watching nothing is reloaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/engine.h"
#include "platform/render/render.h"
#include "platform/scene/scenes.h"
#include "platform/temp_folder.h"

namespace rf {
namespace {
namespace fs = std::filesystem;

// Writes mission files into a temporary scene folder and steps a real engine to see whether the
// shown layout follows them. Each test calls start, which writes a first mission of one ring and
// loads the scene, then writes an edit, runs a second of frames and compares the rings' positions
// and the renderer's notice. The aircraft's position is checked as well, since an edit must not
// move it.
class MissionWatchTest : public ::testing::Test {
  public:
    // Declared before root, which is initialised from it; members are initialised in order of
    // declaration.
    test::TempFolder folder;
    fs::path root = folder.path();
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        fs::create_directories(root / "scenes" / "missions");
        fs::create_directory_symlink(fs::path(RF_SOURCE_DIR) / "scenes" / "templates",
                                     root / "scenes" / "templates");
        std::ofstream(root / "scenes" / "build.json") << R"({"scenes": []})";
        fs::copy_file(fs::path(RF_SOURCE_DIR) / "tests/mission/fixtures/watch.json", root / "watch.json");
    }
    void TearDown() override { engine.reset(); }

    // Takes the inside of the rings list, so several rings are passed as objects with commas
    // between them.
    void write(const std::string& rings) {
        const fs::path file = root / "scenes/missions/watched.json";
        std::ofstream(file) << R"({"format": 1, "start": {"position": [0, 100, 0], "heading": 0}, "rings": [)"
                            << rings << "]}";
        // A later stamp than the last write, however coarse the file system's clock.
        static int edits = 0;
        // Set after the stream, a temporary, has closed at the end of its statement; a later flush
        // would put the present time back. The counter is static and goes on growing between
        // tests: the third write is stamped 3 s ahead.
        fs::last_write_time(file, fs::file_time_type::clock::now() + std::chrono::seconds(++edits));
    }
    void start(bool watch) {
        // The mission must be on disk before the scene that places it is loaded.
        write(R"({"position": [0, 100, 200]})");
        EngineOptions options;
        options.watch = watch;
        engine = std::make_unique<Engine>(options);
        Scenes& scenes = engine->service<Scenes>();
        scenes.set_root(root.string());
        ASSERT_TRUE(scenes.load_file_now("watch.json"));
        level().set_active(true);
        engine->step_frame(1.0 / 60);
    }
    SceneObject& level() { return *engine->find_any("Levels/Level1"); }
    std::vector<Vec3> rings() {
        std::vector<Vec3> out;
        // Rings of the old layout that wait to be destroyed can still be among the children;
        // counted in, they would make three after the first edit instead of two.
        for (auto& child : level().children())
            if (child->name().rfind("Ring", 0) == 0 && !child->pending_destroy())
                out.push_back(child->transform().position());
        return out;
    }
    void run_one_second() {
        for (int i = 0; i < 60; ++i) engine->step_frame(1.0 / 60);
    }
    const std::string& notice() { return engine->service<Renderer>().notice(); }
};

TEST_F(MissionWatchTest, AnEditRebuildsTheLayoutAndABrokenEditKeepsTheLastGoodOne) {
    start(true);
    ASSERT_EQ(rings().size(), 1u);
    const Vec3 aircraft = engine->find_any("Player")->transform().position();

    write(R"({"position": [0, 100, 250]}, {"position": [50, 110, 400]})");
    run_one_second();
    ASSERT_EQ(rings().size(), 2u);
    EXPECT_EQ(rings()[0], Vec3(0, 100, 250));
    EXPECT_EQ(rings()[1], Vec3(50, 110, 400));
    EXPECT_EQ(notice(), "");
    EXPECT_EQ(engine->find_any("Player")->transform().position(), aircraft);

    // Only the second ring's height is wrong, yet the whole edit must be refused: both rings stay
    // as the last good file had them.
    write(R"({"position": [0, 100, 250]}, {"position": [50, 1200, 400]})");
    run_one_second();
    EXPECT_EQ(notice(), "scenes/missions/watched.json: rings[1].position[1]: 1200 is outside 0 to 1000");
    ASSERT_EQ(rings().size(), 2u);
    EXPECT_EQ(rings()[1], Vec3(50, 110, 400));

    // A good edit after a broken one must clear the notice and bring two rings down to one.
    write(R"({"position": [10, 100, 250]})");
    run_one_second();
    EXPECT_EQ(notice(), "");
    ASSERT_EQ(rings().size(), 1u);
    EXPECT_EQ(rings()[0], Vec3(10, 100, 250));
}

// The edit that gave two rings above must leave the single ring of the start.
TEST_F(MissionWatchTest, WithoutWatchingAnEditChangesNothing) {
    start(false);
    write(R"({"position": [0, 100, 250]}, {"position": [50, 110, 400]})");
    run_one_second();
    EXPECT_EQ(rings().size(), 1u);
}

}  // namespace
}  // namespace rf
