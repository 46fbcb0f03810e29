// Preference store under faults: writes that do not take, stores left alone unless proven damaged,
// symbolic links, a second process on the folder, and the player's notice.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <variant>

#include "fault_vfs.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/render.h"
#include "platform/services/preferences.h"
#include "platform/services/prefs_service.h"
#include "temp_folder.h"

namespace rf {
namespace {
namespace fs = std::filesystem;
using test::FaultVfs;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

mode_t file_mode(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

bool has_corrupt_copy(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

std::string all_lines(const LogCapture& log) {
    std::string text;
    for (const LogLine& line : log.lines()) text += line.text + "\n";
    return text;
}

class StoreFaults : public ::testing::Test {
  protected:
    // A sound, closed store holding Cash 900.
    void SetUp() override {
        Preferences prefs;
        ASSERT_TRUE(prefs.open(folder.path()));
        ASSERT_TRUE(prefs.set_int("Cash", 900));
    }
    fs::path file() const { return folder / Preferences::file_name; }

    test::TempFolder folder;
    FaultVfs vfs;
};

// The disk fills while the game runs: nothing is answered as saved, nothing is lost once space returns.
TEST_F(StoreFaults, WritesOnAFullDiskAreRefusedKeptInMemoryAndSavedWhenSpaceReturns) {
    {
        Preferences prefs;
        ASSERT_TRUE(prefs.open(folder.path()));
        ASSERT_TRUE(prefs.set_int("LockLevel", 2));
        FaultVfs::full = true;
        LogCapture log;
        for (int i = 0; i < 3000; ++i)
            ASSERT_FALSE(prefs.set_int("k" + std::to_string(i % 100), i))
                << "write " << i << " answered saved";
        EXPECT_FALSE(prefs.flush());
        EXPECT_FALSE(prefs.retry());
        EXPECT_EQ(prefs.unsaved_count(), 100u);
        EXPECT_EQ(prefs.get_int("k99"), 2999) << "the game keeps running from memory";
        EXPECT_TRUE(prefs.has_key("k0"));
        EXPECT_LE(log.count("preferences:"), 3u) << all_lines(log);
        FaultVfs::full = false;
        EXPECT_TRUE(prefs.set_int("Cash", 1000) == false) << "waits for the retry with the others";
        EXPECT_TRUE(prefs.retry());
        EXPECT_EQ(prefs.unsaved_count(), 0u);
        EXPECT_TRUE(prefs.set_int("k100", 100));
        EXPECT_TRUE(prefs.flush());
    }
    Preferences reopened;
    ASSERT_TRUE(reopened.open(folder.path()));
    for (int i = 0; i < 100; ++i) EXPECT_EQ(reopened.get_int("k" + std::to_string(i)), 2900 + i) << i;
    EXPECT_EQ(reopened.get_int("Cash"), 1000);
    EXPECT_EQ(reopened.get_int("LockLevel"), 2);
    EXPECT_EQ(reopened.get_int("k100"), 100);

    // Closing (the app quitting) is the last chance for values kept in memory.
    FaultVfs::full = true;
    EXPECT_FALSE(reopened.set_int("Cash", 1500));
    FaultVfs::full = false;
    reopened.open_in_memory();
    Preferences last;
    ASSERT_TRUE(last.open(folder.path()));
    EXPECT_EQ(last.get_int("Cash"), 1500);
}

// At start, only a store proven damaged may be moved aside; every other failure leaves it as it is.
TEST_F(StoreFaults, StoresThatAreNotDamagedAreLeftUntouchedAndSayWhy) {
    struct Case {
        const char* name;
        std::atomic<bool>* fault;
        bool opens;           // writes reach the file
        bool progress_shows;  // the stored Cash is read
        const char* words;    // in the one line that says which case it is
    };
    const Case cases[] = {
        {"disk I/O error", &FaultVfs::shm_fails, false, false, "cannot be used for now (disk I/O error)"},
        {"read-only", &FaultVfs::read_only, false, true, "is read-only"},
        {"disk full", &FaultVfs::full, true, true, "cannot be written: the disk is full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = read_file(file());
        *c.fault = true;
        {
            LogCapture log;
            Preferences prefs;
            EXPECT_EQ(prefs.open(folder.path()), c.opens) << all_lines(log);
            EXPECT_EQ(prefs.get_int("Cash"), c.progress_shows ? 900 : 0);
            EXPECT_FALSE(prefs.set_int("Cash", 1)) << all_lines(log);
            EXPECT_EQ(prefs.get_int("Cash"), 1);
            if (!c.opens) {
                ASSERT_EQ(log.lines().size(), 1u) << all_lines(log);
                EXPECT_NE(log.lines()[0].text.find(c.words), std::string::npos) << log.lines()[0].text;
            } else {
                EXPECT_TRUE(log.contains(str("database or disk is full"))) << all_lines(log);
            }
        }
        *c.fault = false;
        EXPECT_FALSE(has_corrupt_copy(folder.path()));
        EXPECT_EQ(read_file(file()), before);
        Preferences prefs;
        ASSERT_TRUE(prefs.open(folder.path()));
        EXPECT_EQ(prefs.get_int("Cash"), 900) << "progress is there once the fault is gone";
    }
}

// A link in the data folder may point anywhere: the game neither writes, chmods nor moves through it.
TEST_F(StoreFaults, SymbolicLinksAreNeverFollowedForWriting) {
    test::TempFolder outside;
    struct Case {
        const char* name;
        const char* link;  // in the data folder
        std::function<void(const fs::path&)> make_target;
    };
    const Case cases[] = {
        {"store to a sound store", "prefs.sqlite3",
         [&](const fs::path& target) { fs::copy_file(file(), target); }},
        {"store to a text file", "prefs.sqlite3",
         [](const fs::path& target) { std::ofstream(target) << "not a database"; }},
        {"log to a text file", "prefs.sqlite3-wal",
         [](const fs::path& target) { std::ofstream(target) << "not a log"; }},
    };
    const std::string sound = read_file(file());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path target = outside / (std::string(c.name) + ".target");
        c.make_target(target);
        ::chmod(target.c_str(), 0644);
        const std::string target_bytes = read_file(target);
        fs::remove(folder / c.link);
        fs::create_symlink(target, folder / c.link);
        {
            LogCapture log;
            Preferences prefs;
            EXPECT_FALSE(prefs.open(folder.path()));
            EXPECT_FALSE(prefs.set_int("Cash", 5));
            EXPECT_FALSE(prefs.flush());
            ASSERT_EQ(log.lines().size(), 1u) << all_lines(log);
            EXPECT_NE(log.lines()[0].text.find("is a symbolic link"), std::string::npos)
                << log.lines()[0].text;
        }
        EXPECT_EQ(file_mode(target), 0644u);
        EXPECT_EQ(read_file(target), target_bytes);
        EXPECT_TRUE(fs::is_symlink(folder / c.link));
        EXPECT_FALSE(has_corrupt_copy(folder.path()));
        EXPECT_FALSE(has_corrupt_copy(outside.path()));
        fs::remove(folder / c.link);
        if (std::string(c.link) == "prefs.sqlite3") {
            std::ofstream(file(), std::ios::binary) << sound;
        }
    }
}

// Exit code of `flock -n FOLDER true`: another process trying the folder's lock (1: refused).
// Started with exec: a forked copy of this process could inherit SQLite's locks mid-checkpoint.
int other_process_locking(const fs::path& folder) {
    std::string dir = folder.string();
    char* argv[] = {const_cast<char*>("flock"), const_cast<char*>("-n"), dir.data(),
                    const_cast<char*>("true"), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "flock", nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A second process on the same folder is refused, and the first one's writes all survive it.
TEST_F(StoreFaults, ASecondProcessIsRefusedTheFolderWhileTheFirstKeepsEveryWrite) {
    ASSERT_EQ(other_process_locking(folder.path()), 0) << "flock(1) must be able to lock a free folder";
    Preferences first;
    ASSERT_TRUE(first.open(folder.path()));
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(first.set_int("k" + std::to_string(i), i));
        if (i % 50 == 0) {
            ASSERT_EQ(other_process_locking(folder.path()), 1) << "not refused at write " << i;
        }
    }
    // The lock is the folder's, not the process's: a store in the same process is refused too.
    Preferences same_process;
    EXPECT_FALSE(same_process.open(folder.path()));
    EXPECT_TRUE(same_process.folder_in_use());
    ASSERT_TRUE(first.flush());
    first.open_in_memory();
    Preferences after;
    ASSERT_TRUE(after.open(folder.path())) << "closing the store gives the folder back";
    for (int i = 0; i < 200; ++i) ASSERT_EQ(after.get_int("k" + std::to_string(i)), i);
    EXPECT_EQ(after.get_int("Cash"), 900);
}

std::vector<std::string> overlay_texts(Engine& engine) {
    std::vector<std::string> texts;
    for (const OverlayItem& item : engine.service<Renderer>().last_frame().overlay)
        if (auto* t = std::get_if<OverlayText>(&item)) texts.push_back(t->text);
    return texts;
}

// The player is told once, on screen, that progress could not be saved; the store retries on its own.
TEST_F(StoreFaults, ThePlayerIsToldOnceAndTheServiceRetriesLater) {
    EngineOptions options;
    options.data_dir = folder.path().string();
    Engine engine(options);
    Prefs& prefs = engine.service<Prefs>();
    const std::vector<std::string> notice = {std::string(Prefs::notice_text)};
    ASSERT_TRUE(prefs.set_int("Cash", 901));
    engine.step_frame(1.0 / 60);
    EXPECT_TRUE(overlay_texts(engine).empty());

    FaultVfs::full = true;
    EXPECT_FALSE(prefs.set_int("Cash", 1400));
    EXPECT_FALSE(prefs.flush());
    engine.step_frame(1.0 / 60);
    EXPECT_EQ(overlay_texts(engine), notice);
    for (int i = 0; i < 5 * 60; ++i) engine.step_frame(1.0 / 60);
    EXPECT_TRUE(overlay_texts(engine).empty()) << "the notice goes away";
    EXPECT_FALSE(prefs.set_int("LockLevel", 3));
    engine.step_frame(1.0 / 60);
    EXPECT_TRUE(overlay_texts(engine).empty()) << "the player is told once";

    FaultVfs::full = false;
    for (int i = 0; i < int(Prefs::retry_seconds * 60) + 2; ++i) engine.step_frame(1.0 / 60);
    EXPECT_EQ(prefs.store().unsaved_count(), 0u) << "written again without a new write";
    ASSERT_TRUE(prefs.flush());
    fs::create_directory(folder / "copy");
    fs::copy_file(file(), folder / "copy" / Preferences::file_name);
    Preferences copy;
    ASSERT_TRUE(copy.open(folder / "copy"));
    EXPECT_EQ(copy.get_int("Cash"), 1400);
    EXPECT_EQ(copy.get_int("LockLevel"), 3);
}

}  // namespace
}  // namespace rf
