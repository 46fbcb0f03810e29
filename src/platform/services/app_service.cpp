/*
 * Loads the configuration once at construction and builds the link opener and share sheet from it
 * and the engine options. A failed load doesn't stop construction: the error is logged and kept,
 * and config_ stays default-constructed.
 */
#include "platform/services/app_service.h"

#include "platform/core/engine.h"
#include "platform/scene/data_root.h"

namespace rf {

App::App(Engine& engine) : Service(engine) {
    platform_ = engine.options().headless ? PlatformKind::phone : PlatformKind::desktop_player;
    std::string path = engine.options().config_path.empty() ? data_file("config/game.json").string()
                                                            : engine.options().config_path;
    Result<GameConfig> result = load_config(path);
    ok_ = result.ok();
    if (ok_) {
        // Has to happen before the opener is built, because UrlOpener copies its allowed addresses
        // from config_ when it is constructed.
        config_ = std::move(result).value();
    } else {
        error_ = config_error_line(result.error());
        log_error(error_);
    }
    // Headless runs (tests, the console, the monkey) never start a browser; a window opens at most one
    // link every two seconds.
    opener_ = std::make_unique<UrlOpener>(config_, engine.options().headless
                                                       ? recorded_links_.launcher()
                                                       : rate_limited(launch_with_xdg_open, 2.0));
    share_ = std::make_unique<RecordingShareSheet>();
}

void App::quit() {
    engine_.quit();
}

bool App::open_url(const std::string& url) {
    return opener_->open(url);
}

void App::set_url_launcher(UrlLauncher launcher) {
    // A fresh opener from the same configuration keeps the list of allowed addresses; the previous
    // launcher goes, including its rate limit or recording.
    opener_ = std::make_unique<UrlOpener>(config_, std::move(launcher));
}

RF_SERVICE(App, 5)

}  // namespace rf
