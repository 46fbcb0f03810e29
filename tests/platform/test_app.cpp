// Opening links: only configured http/https addresses, handed to xdg-open as one argument.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/app.h"
#include "platform/services/app_service.h"
#include "platform/services/config.h"
#include "temp_folder.h"

namespace rf {
namespace {
namespace fs = std::filesystem;

// Checks the path of a link from UrlOpener to the program that opens it. Most tests inject a
// launcher that records or fails, to see which addresses get through and what is logged on
// refusal. The XdgOpen tests put a folder of their own on PATH instead, with a stub script or
// nothing in it, and watch what is really started. The last one wraps a launcher in rate_limited
// and drives it with a hand-set clock.
GameConfig links_config() {
    GameConfig config;
    config.links.store_page = "https://play.google.com/store/apps/details?id=com.ringflight.game";
    config.links.privacy_policy = "https://ringflight.example.org/privacy";
    config.links.developer_page = "https://play.google.com/store/apps/dev?id=5700313618786177705";
    // The second link is full of shell syntax: a command substitution, a semicolon, backquotes,
    // quotes and ||. The stub test picks it by index 1, so the order matters.
    config.links.cross_promotion = {
        {"Harbour Hopper", "https://example.org/harbour"},
        {"Tricky", "https://example.org/a?b=1&c=$(touch${IFS}pwned);x`id`'q'||touch${IFS}pwned"}};
    return config;
}

class UrlOpenerTest : public ::testing::Test {
  protected:
    std::vector<std::string> launched;
    UrlOpener opener{links_config(), [this](const std::string& url) {
                         launched.push_back(url);
                         return true;
                     }};
};

TEST_F(UrlOpenerTest, OpensEveryConfiguredLink) {
    GameConfig config = links_config();
    std::vector<std::string> expected = {config.links.store_page, config.links.privacy_policy,
                                         config.links.developer_page};
    for (const CrossPromotionLink& link : config.links.cross_promotion) expected.push_back(link.url);
    for (const std::string& url : expected) EXPECT_TRUE(opener.open(url)) << url;
    EXPECT_EQ(launched, expected);
}

TEST_F(UrlOpenerTest, RefusesOtherAddressesWithALoggedLine) {
    struct Case {
        std::string url;
        const char* reason;
    };
    // The scheme is checked first: the ftp address is not configured either, but is refused for
    // its scheme. The HTTPS row gets the other reason, so the scheme check ignores case while the
    // match with the configuration is exact. A trailing slash, a query or capitals are enough to
    // fail it.
    const Case cases[] = {
        {"ftp://ringflight.example.org/privacy", "only http and https links are opened"},
        {"file:///etc/passwd", "only http and https links are opened"},
        {"--help", "only http and https links are opened"},
        {"", "only http and https links are opened"},
        {"https://evil.example.com/", "not a link from the configuration"},
        {"https://ringflight.example.org/privacy/", "not a link from the configuration"},
        {"HTTPS://ringflight.example.org/privacy", "not a link from the configuration"},
        {"https://ringflight.example.org/privacy?x=1", "not a link from the configuration"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case lets the next check demand exactly one line per refusal.
        LogCapture log;
        EXPECT_FALSE(opener.open(c.url)) << c.url;
        ASSERT_EQ(log.lines().size(), 1u) << c.url;
        EXPECT_EQ(log.lines()[0].text, "app: refused to open \"" + c.url + "\": " + c.reason);
    }
    EXPECT_TRUE(launched.empty());
}

TEST(UrlOpener, RefusesNonWebLinksEvenWhenConfigured) {
    // Being configured is not enough: the scheme rule still applies to the configuration's own
    // links.
    GameConfig config = links_config();
    config.links.store_page = "file:///etc/passwd";
    bool called = false;
    UrlOpener opener(config, [&](const std::string&) { return called = true; });
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_FALSE(called);
}

TEST(UrlOpener, ReportsALauncherThatFails) {
    UrlOpener opener(links_config(), [](const std::string&) { return false; });
    EXPECT_FALSE(opener.open(links_config().links.store_page));
}

// Replaces PATH for one scope.
class ScopedPath {
  public:
    explicit ScopedPath(const std::string& path) {
        // The value is copied because setenv may invalidate the pointer from getenv. The optional
        // keeps an unset PATH apart from an empty one, so the destructor can restore either.
        if (const char* old = std::getenv("PATH")) old_ = old;
        ::setenv("PATH", path.c_str(), 1);
    }
    ~ScopedPath() { old_ ? ::setenv("PATH", old_->c_str(), 1) : ::unsetenv("PATH"); }

  private:
    std::optional<std::string> old_;
};

std::optional<std::string> wait_for_file(const fs::path& path) {
    // The stub runs detached: poll for its output, renamed into place once complete.
    for (int i = 0; i < 500; ++i) {
        // With 500 tries 10 ms apart the wait lasts about 5 s before it gives up with nullopt.
        if (fs::exists(path)) {
            std::ifstream in(path);
            return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

TEST(XdgOpen, GetsTheAddressAsOneArgumentWithoutAShell) {
    test::TempFolder folder;
    fs::path out = folder / "args";
    fs::path stub = folder / "xdg-open";
    // The stub writes its argument count and first argument to args.tmp, then renames it, so the
    // poll can't read a half-written file. The temporary stream closes at the end of the
    // statement, before the script is run.
    std::ofstream(stub) << "#!/bin/sh\ncd " << folder.path()
                        << " || exit 1\nprintf '%s\\n' \"$#\" \"$1\" > args.tmp\n"
                        << "mv args.tmp args\n";
    fs::permissions(stub, fs::perms::owner_all);
    // The folder goes in front so that the stub is found before an installed xdg-open; the old
    // PATH stays behind it because the script needs mv.
    ScopedPath path(folder.path().string() + ":" + std::getenv("PATH"));

    std::string url = links_config().links.cross_promotion[1].url;
    UrlOpener opener(links_config());
    ASSERT_TRUE(opener.open(url));
    std::optional<std::string> args = wait_for_file(out);
    ASSERT_TRUE(args) << "the stub xdg-open never ran";
    // A shell would have split the address or run the commands inside it.
    EXPECT_EQ(*args, "1\n" + url + "\n");
}

TEST(XdgOpen, MissingProgramIsReported) {
    test::TempFolder empty;
    // PATH holds nothing but an empty folder, so the lookup fails even on a machine with xdg-open
    // installed.
    ScopedPath path(empty.path().string());
    LogCapture log;
    EXPECT_FALSE(launch_with_xdg_open("https://example.org/"));
    EXPECT_TRUE(
        log.contains("app: cannot start xdg-open for https://example.org/: No such file or directory"));
}

TEST(XdgOpen, HeadlessRunsRecordLinksAndNeverStartTheProgram) {
    test::TempFolder folder;
    std::ofstream(folder / "xdg-open") << "#!/bin/sh\ntouch " << (folder / "started") << "\n";
    fs::permissions(folder / "xdg-open", fs::perms::owner_all);
    ScopedPath path(folder.path().string() + ":" + std::getenv("PATH"));

    Engine engine;  // headless
    App& app = engine.service<App>();
    ASSERT_TRUE(app.config_ok()) << app.error();
    LogCapture log;
    EXPECT_TRUE(app.open_store_page());
    EXPECT_TRUE(app.open_privacy_policy());
    const std::vector<std::string> expected = {app.config().links.store_page,
                                               app.config().links.privacy_policy};
    EXPECT_EQ(app.recorded_links().opened(), expected);
    EXPECT_TRUE(log.contains("app: recorded the opening of " + expected[0] + " (headless)"));
    // A started program would run detached and need a moment to create its file, so checking at
    // once could pass wrongly.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(folder / "started")) << "a headless run started xdg-open";
}

TEST(UrlOpener, AWindowOpensAtMostOneLinkEveryTwoSeconds) {
    double now = 100;
    std::vector<std::string> launched;
    UrlLauncher launcher = rate_limited(
        [&](const std::string& url) {
            launched.push_back(url);
            return true;
        },
        2.0, [&] { return now; });
    const GameConfig config = links_config();
    UrlOpener opener(config, launcher);
    EXPECT_TRUE(opener.open(config.links.store_page));
    // At 101.9 the second link is refused, 1.9 s after the first. At 102 the third opens, which
    // shows that a refusal doesn't restart the wait: counted from the refused try, only 0.1 s
    // would have passed.
    now += 1.9;
    LogCapture log;
    EXPECT_FALSE(opener.open(config.links.developer_page));
    EXPECT_TRUE(log.contains("app: refused to open \"" + config.links.developer_page +
                             "\": a link was opened less than 2 s ago"));
    now += 0.1;
    EXPECT_TRUE(opener.open(config.links.privacy_policy));
    EXPECT_EQ(launched, (std::vector<std::string>{config.links.store_page, config.links.privacy_policy}));
}

}  // namespace
}  // namespace rf
