// Preference store: absent keys, round trips, crash safety, damaged files, file modes, data folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/preferences.h"
#include "temp_folder.h"

namespace rf {
namespace {
namespace fs = std::filesystem;

// Reads the bytes unchanged, so copies can be compared exactly. A file that cannot be opened reads
// as an empty string.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // when the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Replaces bytes in the middle of a file and keeps the rest. Opening for both input and output is
// what prevents truncation; it also means that the file must already exist.
void overwrite_at(const fs::path& path, std::streamoff offset, const std::string& bytes) {
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(offset);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Keeps the permission bits only. A failed stat gives 0, so a missing file fails the mode checks
// instead of passing them.
mode_t file_mode(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// Finds the stores that were moved aside. The -wal and -shm companions are skipped so that each
// moved store counts once.
std::vector<fs::path> corrupt_copies(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.sqlite3.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            found.push_back(entry.path());
    }
    return found;
}

// Each test has its own folder, so stores and moved copies from one test cannot be seen by
// another.
class PreferencesFile : public ::testing::Test {
  protected:
    test::TempFolder folder;
    fs::path file() const { return folder / "prefs.sqlite3"; }
};

// A store that was never opened works in memory and has an empty path. Since an absent key reads
// as 0, has_key is the only way to tell it from a stored 0.
TEST(Preferences, AbsentKeysReadZeroAndAreNotPresent) {
    Preferences prefs;
    for (const char* key : {"Cash", "SFX", "Vehicle 1", ""}) {
        EXPECT_EQ(prefs.get_int(key), 0) << key;
        EXPECT_FALSE(prefs.has_key(key)) << key;
    }
    prefs.set_int("Music", 0);
    EXPECT_TRUE(prefs.has_key("Music"));
    EXPECT_EQ(prefs.get_int("Music"), 0);
    EXPECT_TRUE(prefs.path().empty());
}

TEST(Preferences, KeysAreCaseSensitiveAndMatchedExactly) {
    Preferences prefs;
    prefs.set_int("FirstTime", 1);
    EXPECT_FALSE(prefs.has_key("firsttime"));
    EXPECT_FALSE(prefs.has_key("FirstTime "));
    prefs.set_int("firsttime", 7);
    EXPECT_EQ(prefs.get_int("FirstTime"), 1);
    EXPECT_EQ(prefs.get_int("firsttime"), 7);
}

// Keys hold quotes, wildcards, a parameter mark, a NUL byte and UTF-8, and each must stay a plain,
// separate key.
TEST(Preferences, KeysAreDataNotSql) {
    Preferences prefs;
    prefs.set_int("Cash", 500);
    const std::vector<std::string> keys = {"x'); DROP TABLE prefs; --",    "\" OR 1=1 --",    "%", "_", "?1",
                                           std::string("nul\0inside", 10), "Vehicle \xC3\xA9"};
    // Values start at 1, because 0 is also what a lost key would read as.
    for (size_t i = 0; i < keys.size(); ++i) prefs.set_int(keys[i], int32_t(i + 1));
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(prefs.get_int(keys[i]), int32_t(i + 1)) << i;
    // The key with the NUL byte was built with its full length of 10. If the store cut it at the
    // NUL, "nul" would exist.
    EXPECT_FALSE(prefs.has_key("nul"));
    EXPECT_EQ(prefs.get_int("Cash"), 500);
}

TEST(Preferences, WholeInt32RangeRoundTrips) {
    Preferences prefs;
    for (int32_t value : {INT32_MIN, -1, 0, 1, 200, INT32_MAX}) {
        prefs.set_int("Cash", value);
        EXPECT_EQ(prefs.get_int("Cash"), value);
    }
}

// The inner scope closes the first store before the second opens the file. There is no flush, so
// closing alone has to be enough.
TEST_F(PreferencesFile, ValuesSurviveClosingAndReopening) {
    {
        Preferences prefs;
        ASSERT_TRUE(prefs.open(folder.path()));
        EXPECT_EQ(prefs.path(), file());
        prefs.set_int("Cash", 700);
        prefs.set_int("Cash", 1200);
        prefs.set_int("oneFirstTime", 1);
    }
    Preferences prefs;
    ASSERT_TRUE(prefs.open(folder.path()));
    EXPECT_EQ(prefs.get_int("Cash"), 1200);
    EXPECT_TRUE(prefs.has_key("oneFirstTime"));
    EXPECT_FALSE(prefs.has_key("secondFirstTime"));
}

TEST_F(PreferencesFile, OpenCreatesMissingFolders) {
    fs::path nested = folder / "a" / "b";
    Preferences prefs;
    ASSERT_TRUE(prefs.open(nested));
    prefs.set_int("Cash", 3);
    EXPECT_TRUE(fs::exists(nested / "prefs.sqlite3"));
    // Both newly made levels are checked, since the parent folder needs the narrow mode as much as
    // the last one.
    EXPECT_EQ(file_mode(folder / "a"), 0700u);
    EXPECT_EQ(file_mode(nested), 0700u);
}

// Writes stay in the log until flush; flush moves them into the database file itself.
TEST_F(PreferencesFile, FlushCheckpointsIntoTheDatabaseFile) {
    Preferences prefs;
    ASSERT_TRUE(prefs.open(folder.path()));
    // Empties the log of whatever opening wrote, so what is measured below comes from the fifty
    // writes.
    prefs.flush();
    for (int i = 0; i < 50; ++i) prefs.set_int("key " + std::to_string(i), i);

    // Copies the database file without its -wal companion, so the reader sees only what a
    // checkpoint has moved into it. The last key reads 0 while its write is still in the log, and
    // 49 once it has been moved.
    auto main_file_alone = [&](const char* name) {
        fs::path copy = folder / name;
        fs::create_directory(copy);
        fs::copy_file(file(), copy / "prefs.sqlite3");
        Preferences reader;
        EXPECT_TRUE(reader.open(copy));
        return reader.get_int("key 49");
    };
    EXPECT_GT(fs::file_size(file().string() + "-wal"), 0u);
    EXPECT_EQ(main_file_alone("before"), 0) << "a write ran a checkpoint";
    prefs.flush();
    // The log file still exists after a flush but is cut to zero length.
    EXPECT_EQ(fs::file_size(file().string() + "-wal"), 0u);
    EXPECT_EQ(main_file_alone("after"), 49);
}

// Without flushes the log must not grow with every write: a background checkpoint bounds it.
TEST_F(PreferencesFile, TheLogStaysBoundedWithoutFlushes) {
    Preferences prefs;
    ASSERT_TRUE(prefs.open(folder.path()));
    const fs::path wal = file().string() + "-wal";
    // 3000 writes over 500 keys keep the data small while the log gets an entry for each write, so
    // a large log would come from missing checkpoints.
    for (int i = 0; i < 3000; ++i) ASSERT_TRUE(prefs.set_int("key " + std::to_string(i % 500), i));
    // The checkpoint runs beside the writes; once it is through, the next write starts the log anew.
    uintmax_t size = 0;
    // Waits for the background checkpoint instead of assuming its timing: up to 500 tries 10 ms
    // apart, about five seconds. A write in each try is needed because only a new write starts the
    // log again.
    for (int attempt = 0; attempt < 500; ++attempt) {
        ASSERT_TRUE(prefs.set_int("Cash", attempt));
        size = fs::file_size(wal);
        if (size <= uintmax_t(Preferences::log_limit_bytes)) break;
        ::usleep(10000);
    }
    EXPECT_LE(size, uintmax_t(Preferences::log_limit_bytes));
    // What the checkpoints wrote into the database file is readable from it alone.
    fs::create_directory(folder / "copy");
    fs::copy_file(file(), folder / "copy" / "prefs.sqlite3");
    Preferences copy;
    ASSERT_TRUE(copy.open(folder / "copy"));
    // This key was written as 499, 999 and so on up to 2999, so whichever value a checkpoint
    // caught is above 0. An absent key would read 0.
    EXPECT_GT(copy.get_int("key 499"), 0);
}

// A child process writes keys and reports each one through a pipe after set_int returns. The
// parent kills it after a chosen number of reports, reopens the store and expects every reported
// write to be there. All rounds share one folder, so each also starts from what the last kill left
// behind.
TEST_F(PreferencesFile, KilledWriterLosesNoAcknowledgedWrite) {
    // The seed is fixed, so each run picks the same kill points, though the exact moment of the
    // kill still varies.
    std::mt19937 rng(20261223);
    const int rounds = 300;
    for (int round = 0; round < rounds; ++round) {
        int acks[2];
        ASSERT_EQ(::pipe(acks), 0);
        // The parent has no store open here, as prefs below is closed at the end of each round.
        // That matters because an SQLite connection must not be carried across a fork.
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(acks[0]);
            Preferences child;
            // The child leaves through _exit so that it never runs the test framework's or the
            // parent's exit handlers. Codes 2 and 3 show up in the status if it fails by itself.
            if (!child.open(folder.path())) ::_exit(2);
            for (int32_t n = 0;; ++n) {
                // The round is part of the value, so a leftover from an earlier round cannot pass:
                // in round 3, key k5 holds 3005. Past 63 the keys start over with the same values,
                // so extra writes before the kill do no harm.
                child.set_int("k" + std::to_string(n % 64), round * 1000 + n % 64);
                if (::write(acks[1], &n, sizeof n) != sizeof n) ::_exit(3);
            }
        }
        ::close(acks[1]);
        // Every tenth round kills the writer while it is still opening the store.
        int wanted = round % 10 == 0 ? 0 : int(rng() % 64) + 1;
        int acknowledged = 0;
        // Counting from n + 1 turns the zero-based number into a count. The parent has closed its
        // own write end, so if the child dies early, read returns end of file and the loop stops
        // instead of hanging.
        for (int32_t n; acknowledged < wanted && ::read(acks[0], &n, sizeof n) == sizeof n;)
            acknowledged = n + 1;
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(acks[0]);
        ASSERT_EQ(acknowledged, wanted) << "writer died early, status " << status;
        // Confirms that the kill ended the child, not an exit of its own.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;

        LogCapture log;
        Preferences prefs;
        ASSERT_TRUE(prefs.open(folder.path()));
        // At most 64 writes are awaited, so the numbers below acknowledged are all different keys.
        for (int n = 0; n < acknowledged; ++n)
            ASSERT_EQ(prefs.get_int("k" + std::to_string(n)), round * 1000 + n)
                << "round " << round << " key " << n;
        // Opening would also succeed with a fresh store after moving a damaged one aside; the log
        // tells a true recovery from that.
        ASSERT_FALSE(log.contains("unusable")) << "round " << round;
    }
    EXPECT_TRUE(corrupt_copies(folder.path()).empty());
}

// One way to ruin a store. The name becomes part of the test's name, so it may hold only letters,
// digits and underscores.
struct Damage {
    const char* name;
    // Damages or replaces the store at the given path (a store holding 2000 keys already exists there).
    std::function<void(const fs::path&)> apply;
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class DamagedStore : public PreferencesFile, public ::testing::WithParamInterface<Damage> {};

// Fills and closes a store, damages it, and opens it again. Opening must succeed with an empty
// store, leave the damaged one unchanged under a new name, and log a single error line giving both
// paths.
TEST_P(DamagedStore, IsMovedAsideAndAFreshStoreStarts) {
    {
        Preferences prefs;
        ASSERT_TRUE(prefs.open(folder.path()));
        for (int i = 0; i < 2000; ++i) prefs.set_int("key " + std::to_string(i), i);
    }
    GetParam().apply(file());
    bool was_directory = fs::is_directory(file());
    // The bytes are kept before reopening, to compare with the moved file later. A directory has
    // no bytes to read, so only its kind is compared.
    std::string damaged = was_directory ? "" : read_file(file());

    LogCapture log;
    Preferences prefs;
    ASSERT_TRUE(prefs.open(folder.path()));
    EXPECT_FALSE(prefs.has_key("key 1"));
    EXPECT_EQ(prefs.get_int("key 1999"), 0);
    prefs.set_int("Cash", 200);
    EXPECT_EQ(prefs.get_int("Cash"), 200);

    std::vector<fs::path> copies = corrupt_copies(folder.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(fs::is_directory(copies[0]), was_directory);
    if (!was_directory) {
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary files.
        EXPECT_TRUE(read_file(copies[0]) == damaged) << "the moved file was changed";
    }
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0].text;
    EXPECT_EQ(log.lines()[0].level, LogLevel::error);
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_NE(line.find(file().string() + " is unusable"), std::string::npos) << line;
    EXPECT_NE(line.find("moved it to " + copies[0].string()), std::string::npos) << line;
}

// Makes a sound SQLite file whose prefs table has other columns, so the fault shows only in the
// schema and not in the file format.
void create_foreign_database(const fs::path& path) {
    fs::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, amount REAL)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The kinds go from obvious to subtle. "header" overwrites the 16 bytes that identify an SQLite
// file, while "page" leaves the start intact and fills bytes 8192 to 12287 with rubbish, so the
// file still looks like a database at first sight.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedStore,
    ::testing::Values(Damage{"text", [](const fs::path& p) { write_file(p, "Cash=200\nLockLevel=3\n"); }},
                      Damage{"header", [](const fs::path& p) { overwrite_at(p, 0, std::string(16, 'X')); }},
                      Damage{"page",
                             [](const fs::path& p) { overwrite_at(p, 2 * 4096, std::string(4096, '\xA5')); }},
                      Damage{"foreign_schema", create_foreign_database},
                      Damage{"directory",
                             [](const fs::path& p) {
                                 // The file must go first, because a directory cannot be created
                                 // under a name that is taken.
                                 fs::remove(p);
                                 fs::create_directory(p);
                             }}),
    [](const ::testing::TestParamInfo<Damage>& kind) { return std::string(kind.param.name); });

// A store that another process holds locked is sound: it must not be moved aside.
TEST_F(PreferencesFile, LockedStoreIsLeftInPlace) {
    {
        Preferences prefs;
        ASSERT_TRUE(prefs.open(folder.path()));
        prefs.set_int("Cash", 900);
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &holder), SQLITE_OK);
    // The locking mode is needed besides the exclusive transaction: with a write-ahead log, BEGIN
    // EXCLUSIVE alone would still let other connections read.
    ASSERT_EQ(
        sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
        SQLITE_OK);
    {
        LogCapture log;
        Preferences prefs;
        // Opening fails, but the store stays usable in memory. The 1 written below must not reach
        // the file, which the final check for 900 proves.
        EXPECT_FALSE(prefs.open(folder.path()));
        EXPECT_TRUE(log.contains("for now")) << (log.lines().empty() ? "" : log.lines()[0].text);
        prefs.set_int("Cash", 1);
    }
    // Ends the transaction and closes the holder before the last open, which would otherwise meet
    // the same lock.
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_TRUE(corrupt_copies(folder.path()).empty());
    Preferences prefs;
    ASSERT_TRUE(prefs.open(folder.path()));
    EXPECT_EQ(prefs.get_int("Cash"), 900);
}

TEST_F(PreferencesFile, FilesAreOwnerOnlyWhateverTheUmask) {
    // With an empty umask nothing is masked off, so the 0600 seen below must come from the store
    // itself.
    mode_t old_mask = ::umask(0);
    {
        Preferences prefs;
        // EXPECT is used here because ASSERT would return early and leave the changed umask in
        // force for later tests.
        EXPECT_TRUE(prefs.open(folder.path()));
        prefs.set_int("Cash", 1);
        for (const char* suffix : {"", "-wal", "-shm"})
            EXPECT_EQ(file_mode(file().string() + suffix), 0600u) << suffix;
    }
    ::umask(old_mask);
}

TEST_F(PreferencesFile, ExistingWideOpenFileIsMadeOwnerOnly) {
    { Preferences().open(folder.path()); }
    ::chmod(file().c_str(), 0666);
    Preferences prefs;
    ASSERT_TRUE(prefs.open(folder.path()));
    prefs.set_int("Cash", 1);
    EXPECT_EQ(file_mode(file()), 0600u);
    // SQLite gives the log the mode of the database file, so that file must be narrowed before the
    // log is created.
    EXPECT_EQ(file_mode(file().string() + "-wal"), 0600u);
}

// The path is an ordinary file, so no folder can be made there. Opening reports this in one line,
// the store goes on in memory, and the file in the way is left as it was.
TEST_F(PreferencesFile, UnusableFolderKeepsTheStoreInMemory) {
    write_file(folder / "taken", "a file, not a folder");
    LogCapture log;
    Preferences prefs;
    EXPECT_FALSE(prefs.open(folder / "taken"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find((folder / "taken").string()), std::string::npos)
        << log.lines()[0].text;
    EXPECT_TRUE(log.contains("in memory only"));
    prefs.set_int("Cash", 5);
    EXPECT_EQ(prefs.get_int("Cash"), 5);
    EXPECT_TRUE(prefs.path().empty());
    EXPECT_EQ(read_file(folder / "taken"), "a file, not a folder");
}

TEST_F(PreferencesFile, OpenInMemoryLeavesTheFileAlone) {
    Preferences prefs;
    ASSERT_TRUE(prefs.open(folder.path()));
    prefs.set_int("Cash", 9);
    prefs.open_in_memory();
    EXPECT_FALSE(prefs.has_key("Cash"));
    prefs.set_int("Cash", 1);
    // Reads the file through a second store while the first is still alive. It finds 9, so
    // switching to memory neither cleared the file nor sent the later 1 to it.
    Preferences reader;
    ASSERT_TRUE(reader.open(folder.path()));
    EXPECT_EQ(reader.get_int("Cash"), 9);
}

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
  public:
    // The name is kept as a pointer and must outlive the object, as a string literal does. The old
    // value is copied, because setting the variable can invalidate what getenv returned. A null
    // value unsets the variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // An empty optional means the variable was not set before, so it is removed again and not left
    // as an empty string.
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(PreferencesFile, DefaultDataDirFollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* expected;
    };
    std::string xdg = (folder / "xdg").string();
    // An unset, empty or relative XDG_DATA_HOME is passed over in favour of HOME; only an absolute
    // path is used. The first row points into the string xdg, which must outlive the table.
    const Case cases[] = {
        {xdg.c_str(), "xdg/ringflight"},
        {nullptr, "home/.local/share/ringflight"},
        {"", "home/.local/share/ringflight"},
        {"relative/data", "home/.local/share/ringflight"},
    };
    ScopedEnv home("HOME", (folder / "home").c_str());
    for (const Case& c : cases) {
        // Set anew for each case and restored at the end of the pass, so no case sees the value of
        // the one before.
        ScopedEnv env("XDG_DATA_HOME", c.xdg);
        fs::path dir = default_data_dir();
        EXPECT_EQ(dir, folder / c.expected) << (c.xdg ? c.xdg : "(unset)");
        // Asking for the path also creates the folder, with owner-only access.
        EXPECT_TRUE(fs::is_directory(dir));
        EXPECT_EQ(file_mode(dir), 0700u);
    }
}

}  // namespace
}  // namespace rf
