// The application as the game sees it: the configuration, quitting, opening the configured web
// pages, the share sheet, the product name and the kind of platform.
#pragma once
#include <memory>
#include <string>

#include "platform/core/service.h"
#include "platform/services/app.h"
#include "platform/services/config.h"
#include "platform/services/share.h"

namespace rf {

class App final : public Service {
  public:
    explicit App(Engine& engine);

    // False when the configuration could not be loaded; error() then holds the one line to print.
    bool config_ok() const { return ok_; }
    const std::string& error() const { return error_; }
    const GameConfig& config() const { return config_; }

    const std::string& product_name() const { return config_.product_name; }
    PlatformKind platform() const { return platform_; }
    void set_platform(PlatformKind kind) { platform_ = kind; }

    // Asks the front end to stop after this frame.
    void quit();
    // Opens a configured http/https address with the system's handler; anything else is refused.
    bool open_url(const std::string& url);
    bool open_store_page() { return open_url(config_.links.store_page); }
    bool open_privacy_policy() { return open_url(config_.links.privacy_policy); }
    // Replaces how addresses are opened (tests record instead of starting a browser).
    void set_url_launcher(UrlLauncher launcher);

    // Headless runs record link openings here instead of starting a browser.
    const RecordingLinks& recorded_links() const { return recorded_links_; }

    ShareSheet& share_sheet() { return *share_; }
    void set_share_sheet(std::unique_ptr<ShareSheet> sheet) { share_ = std::move(sheet); }

  private:
    bool ok_ = false;
    std::string error_;
    GameConfig config_;
    PlatformKind platform_;
    RecordingLinks recorded_links_;
    std::unique_ptr<UrlOpener> opener_;
    std::unique_ptr<ShareSheet> share_;
};

}  // namespace rf
