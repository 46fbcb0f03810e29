// Application services: which platform the game runs on, and opening web links from the configuration.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rf {

struct GameConfig;

enum class PlatformKind { phone, desktop_player, editor };

// Hands a web address to the system's handler; true when the handler was started.
using UrlLauncher = std::function<bool(const std::string& url)>;

// Starts `xdg-open url` without a shell (the address is one argument), detached from the game: its
// own session, stdin from /dev/null, reaped in the background. Logs and returns false when it cannot start.
bool launch_with_xdg_open(const std::string& url);

// A launcher that passes on at most one address every `min_seconds` (by `now`, in seconds) and refuses
// the rest with a logged line, so that a stuck button cannot start a browser per frame.
UrlLauncher rate_limited(UrlLauncher launcher, double min_seconds, std::function<double()> now = {});

// Headless link opening: each address is logged and kept instead of being handed to a browser.
class RecordingLinks {
  public:
    UrlLauncher launcher();
    const std::vector<std::string>& opened() const { return opened_; }

  private:
    std::vector<std::string> opened_;
};

// Opens only http/https addresses that the configuration names (store page, privacy policy, developer
// page, cross-promotion links), matched exactly. Anything else is refused with a logged line.
class UrlOpener {
  public:
    explicit UrlOpener(const GameConfig& config, UrlLauncher launcher = launch_with_xdg_open);

    bool open(std::string_view url);
    const std::vector<std::string>& allowed() const { return allowed_; }

  private:
    std::vector<std::string> allowed_;
    UrlLauncher launcher_;
};

}  // namespace rf
