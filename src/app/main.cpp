// ringflight: the game's one executable. Plays in a window by default; --headless runs the
// automation console; --check-scenes validates the scene files.
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/check_scenes.h"
#include "app/console.h"
#include "app/options.h"
#include "platform/app_service.h"
#include "platform/engine.h"
#include "platform/preferences.h"
#include "platform/scenes.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void on_signal(int) {
    g_stop = 1;
}

rf::EngineOptions engine_options(const rf::AppOptions& o) {
    rf::EngineOptions e;
    e.headless = true;
    // Without --data-dir the store lives in the per-user data folder.
    e.data_dir = o.data_dir.empty() ? rf::default_data_dir().string() : o.data_dir;
    e.config_path = o.config;
    return e;
}

int run_console(rf::Engine& engine, const rf::AppOptions& o) {
    rf::set_log_echo(o.verbose);
    rf::Console console(engine);
    if (o.script.empty()) return console.run(std::cin, std::cout);
    std::ifstream in(o.script);
    if (!in) {
        std::cout << "error: cannot read the script " << o.script << '\n';
        return 1;
    }
    return console.run(in, std::cout);
}

int run_frame_loop(rf::Engine& engine, long frames) {
    rf::log_info(
        "ringflight: no window yet; running the headless frame loop over an empty scene (Ctrl-C stops)");
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    for (long n = 0; !g_stop && !engine.quit_requested() && (frames < 0 || n < frames); ++n) {
        const double dt = 1.0 / engine.clock().target_frame_rate();
        engine.step_frame(dt);
        next += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(dt));
        if (frames < 0) std::this_thread::sleep_until(next);
    }
    rf::log_info(rf::str("ringflight: stopped after ", engine.clock().frame_count(), " frames"));
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    auto options = rf::parse_options(argc, argv);
    if (!options) return 2;
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    rf::Engine engine(engine_options(*options));
    // A bad configuration stops the game; its one line is already in the log.
    if (!engine.service<rf::App>().config_ok()) return 2;
    if (!options->scene_root.empty()) engine.service<rf::Scenes>().set_root(options->scene_root);
    if (options->check_scenes) return rf::check_scenes(engine);
    if (options->headless) return run_console(engine, *options);
    return run_frame_loop(engine, options->frames);
}
