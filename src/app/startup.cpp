/*
 * Settles what can be answered without an engine, and checks the chosen start scene once there is
 * one. The first request that applies wins: help, version, then the progress reset, which comes
 * before the data root check and so works without game data. Going on to the engine means a data
 * root was found.
 */
#include "app/startup.h"

#include <iostream>

#include "app/reset_progress.h"
#include "platform/backend/desktop/confirm_dialog.h"
#include "platform/backend/desktop/desktop_frontend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/data_root.h"
#include "platform/scene/scenes.h"
#include "platform/services/preferences.h"

namespace rf {

std::optional<int> run_before_engine(const AppOptions& o) {
    // The comma operator prints first, then yields the exit code.
    if (o.help) return (std::cout << usage_text(), k_exit_ok);
    if (o.version) return (std::cout << version_text(), k_exit_ok);
    if (o.reset_progress) {
        // A player at the desktop is asked first; a script (--headless, no display) is not.
        ConfirmReset ask;
        if (!o.headless && desktop_available())
            ask = [](const std::string& question) {
                return confirm_in_window("Ringflight: reset progress", question, "Move it aside");
            };
        return reset_progress(o.data_dir.empty() ? default_data_dir() : std::filesystem::path(o.data_dir),
                              ask);
    }
    set_data_root(o.data_root);
    if (data_root().empty()) {
        std::cerr << str("ringflight: no game data (scenes/build.json) in ", data_root_candidates(),
                         "; give --data-root DIR or set ", k_data_root_env)
                  << '\n';
        return k_exit_usage;
    }
    return std::nullopt;
}

bool scene_choice_ok(Engine& engine, const AppOptions& o) {
    const size_t count = engine.service<Scenes>().build_table().size();
    // Negative means no scene was chosen and passes; testing it first keeps the cast from turning
    // -1 into a huge index. With 5 scenes, 4 passes and 5 is refused.
    if (o.scene < 0 || size_t(o.scene) < count) return true;
    std::cerr << str("ringflight: --scene ", o.scene, ": expected a build index from 0 to ", count - 1)
              << '\n';
    return false;
}

}  // namespace rf
