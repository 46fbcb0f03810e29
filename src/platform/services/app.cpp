// Opening configured web links through xdg-open, started with posix_spawnp and never through a shell.
#include "platform/services/app.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>

#include "platform/core/log.h"
#include "platform/services/config.h"
#include "platform/services/spawn_attributes.h"

// Decides whether a web address may be opened and passes it to a replaceable launcher. UrlOpener
// checks the scheme and then the list taken from the configuration, and only an address that
// passes both reaches the launcher. That launcher either starts xdg-open, records the address for
// headless runs, or is wrapped by a rate limit that keeps its own clock state. Each step reports
// refusal or failure as false.
extern char** environ;

namespace rf {

bool launch_with_xdg_open(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    // A new session keeps the browser alive when the game's terminal closes.
    const SpawnAttributes attr(true);

    // argv needs writable char pointers, so both texts live in local strings that outlast the
    // spawn call.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The spawn call returns its error number instead of setting errno, hence strerror(error)
    // below.
    int error = posix_spawnp(&pid, program.c_str(), &actions, attr.get(), argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        log_error(str("app: cannot start xdg-open for ", url, ": ", std::strerror(error)));
        return false;
    }
    // An ended child stays a zombie until it is waited for. Waiting here would block the game
    // until xdg-open exits, so a detached thread holding its own copy of the pid does it, retrying
    // when a signal interrupts the wait.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

UrlLauncher rate_limited(UrlLauncher launcher, double min_seconds, std::function<double()> now) {
    if (!now)
        now = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
    return [launcher = std::move(launcher), min_seconds, now = std::move(now),
            last = std::optional<double>()](const std::string& url) mutable {
        const double t = now();
        // Only accepted calls move the time, so repeated refused presses don't extend the wait.
        // With a minimum of 2 s and an opening at 10.0, a call at 11.5 is refused and one at 12.0
        // passes.
        if (last && t - *last < min_seconds) {
            log_warning(str("app: refused to open \"", url, "\": a link was opened less than ", min_seconds,
                            " s ago"));
            return false;
        }
        // Set before launching, so an attempt that fails to start counts too.
        last = t;
        return launcher(url);
    };
}

UrlLauncher RecordingLinks::launcher() {
    // Captures this, so the recorder must outlive the launcher and stay at the same address.
    return [this](const std::string& url) {
        opened_.push_back(url);
        log_info(str("app: recorded the opening of ", url, " (headless)"));
        return true;
    };
}

UrlOpener::UrlOpener(const GameConfig& config, UrlLauncher launcher) : launcher_(std::move(launcher)) {
    const GameLinks& links = config.links;
    // The addresses are copied; the opener doesn't refer to the config afterwards.
    allowed_ = {links.store_page, links.privacy_policy, links.developer_page};
    for (const CrossPromotionLink& link : links.cross_promotion) allowed_.push_back(link.url);
}

bool UrlOpener::open(std::string_view url) {
    // Checked before the list, so a configured address with another scheme is refused as well.
    if (!is_web_url(url)) {
        log_warning(str("app: refused to open \"", url, "\": only http and https links are opened"));
        return false;
    }
    if (std::find(allowed_.begin(), allowed_.end(), url) == allowed_.end()) {
        log_warning(str("app: refused to open \"", url, "\": not a link from the configuration"));
        return false;
    }
    log_info(str("app: opening ", url));
    return launcher_(std::string(url));
}

}  // namespace rf
