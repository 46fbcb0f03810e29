// ringflight --reset-progress: the question, and what is moved aside and what stays.
#include <gtest/gtest.h>

#include <fstream>

#include "app/reset_progress.h"
#include "platform/services/preferences_files.h"
#include "platform/temp_folder.h"

namespace fs = std::filesystem;

namespace rf {
namespace {

// Runs reset_progress on temporary folders and checks its return code together with what is on
// disk afterwards. It returns 0 when the store was moved or there was nothing to move, and 1 when
// the question is declined or the folder is locked. The callback receives the question and its
// answer decides; an empty callback lets the reset go ahead unasked.
void write(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// A missing file reads as an empty string, so comparing with non-empty text also proves that the
// file exists.
std::string read(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Collects just the direct subfolders with the prefix, in no fixed order; the folder itself must
// exist or the iterator throws.
std::vector<fs::path> reset_folders(const fs::path& folder) {
    std::vector<fs::path> out;
    for (auto& entry : fs::directory_iterator(folder))
        if (entry.is_directory() && entry.path().filename().string().starts_with("reset-"))
            out.push_back(entry.path());
    return out;
}

TEST(ResetProgress, MovesTheStoreWithItsJournalsAndKeepsOtherFiles) {
    test::TempFolder data;
    write(data / "prefs.sqlite3", "store");
    write(data / "prefs.sqlite3-wal", "log");
    write(data / "notes.txt", "mine");
    std::string asked;
    // The comma expression stores the question, then returns true as the answer.
    auto agree = [&](const std::string& question) { return asked = question, true; };

    EXPECT_EQ(reset_progress(data.path(), agree), 0);
    auto moved = reset_folders(data.path());
    ASSERT_EQ(moved.size(), 1u);
    // The question has to name the very folder the files end up in, so that name must be settled
    // before the user is asked.
    EXPECT_NE(asked.find(moved[0].string()), std::string::npos) << asked;
    EXPECT_EQ(read(moved[0] / "prefs.sqlite3"), "store");
    EXPECT_EQ(read(moved[0] / "prefs.sqlite3-wal"), "log");
    EXPECT_FALSE(fs::exists(data / "prefs.sqlite3"));
    EXPECT_EQ(read(data / "notes.txt"), "mine");

    // A second reset in the same second takes another folder rather than mixing two stores.
    write(data / "prefs.sqlite3", "second");
    EXPECT_EQ(reset_progress(data.path(), {}), 0);
    EXPECT_EQ(reset_folders(data.path()).size(), 2u);
}

TEST(ResetProgress, ADeclinedQuestionLeavesEverything) {
    test::TempFolder data;
    write(data / "prefs.sqlite3", "store");
    EXPECT_EQ(reset_progress(data.path(), [](const std::string&) { return false; }), 1);
    EXPECT_EQ(read(data / "prefs.sqlite3"), "store");
    EXPECT_TRUE(reset_folders(data.path()).empty());
}

TEST(ResetProgress, NothingToMoveAsksNothing) {
    test::TempFolder data;
    bool asked = false;
    // The assignment yields true, so this would agree if called; the flag shows that it never was.
    auto ask = [&](const std::string&) { return asked = true; };
    for (const fs::path& folder : {data.path(), data / "missing"}) {
        EXPECT_EQ(reset_progress(folder, ask), 0) << folder;
        EXPECT_FALSE(asked) << folder;
    }
}

TEST(ResetProgress, AFolderInUseByARunningGameIsLeftAlone) {
    test::TempFolder data;
    write(data / "prefs.sqlite3", "store");
    // The test holds the lock a running game would hold. The refusal must come before the
    // question, hence the unset flag below.
    prefs_files::FolderLock running;
    ASSERT_TRUE(running.acquire(data.path()));
    bool asked = false;
    EXPECT_EQ(reset_progress(data.path(), [&](const std::string&) { return asked = true; }), 1);
    EXPECT_FALSE(asked);
    EXPECT_EQ(read(data / "prefs.sqlite3"), "store");
    // With the lock gone the same folder can be reset, which shows the lock alone caused the
    // refusal.
    running.release();
    EXPECT_EQ(reset_progress(data.path(), {}), 0);
}

}  // namespace
}  // namespace rf
