// ringflight: the game's one executable. Plays in a window by default (headless when no display
// can be opened); --headless runs the automation console; --check-scenes validates the scene
// files; --screenshot renders off screen.
#include <algorithm>
#include <fstream>
#include <iostream>

#include "app/check_scenes.h"
#include "app/console.h"
#include "app/options.h"
#include "app/share_missions.h"
#include "app/startup.h"
#include "bots/demo.h"
#include "bots/explorer.h"
#include "frontend/scene_entry.h"
#include "mission/mission_proof.h"
#include "platform/backend/desktop/desktop_frontend.h"
#include "platform/core/engine.h"
#include "platform/scene/scenes.h"
#include "platform/services/app_service.h"
#include "platform/services/preferences.h"
#include "platform/services/prefs_service.h"
#include "replay/in_game_replay.h"
#include "replay/playback.h"
#include "replay/replay_file.h"
#include "replay/replay_viewer.h"

namespace {
rf::EngineOptions engine_options(const rf::AppOptions& o, bool headless) {
    rf::EngineOptions e;
    e.headless = headless;
    // Without --data-dir the store lives in the per-user data folder.
    e.data_dir = o.data_dir.empty() ? rf::default_data_dir().string() : o.data_dir;
    e.config_path = o.config;
    e.screen_width = o.width;
    e.screen_height = o.height;
    e.seed = o.seed;
    e.watch = e.watch || o.watch;
    return e;
}

int run_console(rf::Engine& engine, const rf::AppOptions& o) {
    rf::set_log_echo(o.verbose);
    rf::Console console(engine);
    if (o.script.empty() || o.script == "-") return console.run(std::cin, std::cout);
    std::ifstream in(o.script);
    if (!in) {
        std::cout << "error: cannot read the script " << o.script << '\n';
        return 1;
    }
    return console.run(in, std::cout);
}

// The first scene: the splash by default, or a chosen one (with its mission) for testing.
bool open_first_scene(rf::Engine& engine, const rf::AppOptions& o) {
    if (o.scene >= 0 && o.mission > 0) engine.service<rf::Prefs>().set_int("LevelLoad", o.mission);
    if (o.scene >= 0) rf::enter_scene_from_menu(o.scene);
    return engine.service<rf::Scenes>().load_now(o.scene >= 0 ? o.scene : 0);
}

// The autopilot flies one mission headless; the exit code says whether it was won.
int run_demo(rf::Engine& engine, int mission) {
    rf::FlightResult result = rf::fly_mission(engine, mission, 400, &std::cout);
    std::cout << result.summary() << '\n';
    return result.completed ? 0 : 1;
}
// The autopilot flies a custom mission (a page of the menu started this copy of the game for it);
// the last line says how it went, the exit code whether it was proven.
int run_proof(rf::Engine& engine, const std::string& file) {
    const rf::ProofOutcome outcome = rf::fly_proof(engine, file);
    std::cout << rf::proof_line(outcome) << std::endl;
    return outcome.proven ? 0 : 1;
}
// Explores every screen for dead ends, prints the figure and every stuck state, and writes the
// figure to the report page; the exit code says whether none is stuck.
int run_explorer(rf::Engine& engine, const rf::AppOptions& o) {
    rf::set_log_echo(o.verbose);
    rf::ExploreOptions options;
    if (o.verbose) options.trace = &std::cout;
    if (o.scene >= 0) {  // one scene only
        rf::ExploreAction root;
        root.kind = rf::ExploreAction::boot;
        root.scene = o.scene;
        root.mission = o.scene == 3 ? -1 : std::max(o.mission, 0);
        options.roots.push_back(root);
    }
    rf::ExploreResult result = rf::explore(engine, options, &std::cout);
    std::cout << "explorer: " << result.figure() << " (seed " << o.seed << ", " << result.wall_seconds
              << " s)\n";
    result.print(std::cout);
    const std::string page = o.report.empty() ? std::string(RF_SOURCE_DIR) + "/docs/explorer.md" : o.report;
    std::ofstream out(page);
    out << rf::explorer_page(result, o.seed);
    if (!out) std::cout << "explorer: cannot write " << page << '\n';
    return result.ok() && out ? 0 : 1;
}
// --replay: headless, every second checked as fast as it goes; in a window, the replay viewer.
int run_replay(const rf::AppOptions& o, bool headless) {
    // A replay keeps its store in memory: it neither reads nor changes the player's progress.
    rf::EngineOptions e = engine_options(o, headless);
    e.data_dir.clear();
    rf::Engine engine(e);
    if (!engine.service<rf::App>().config_ok()) return 2;
    if (!o.scene_root.empty()) engine.service<rf::Scenes>().set_root(o.scene_root);
    if (headless) return rf::replay_headless(engine, o.replay, std::cout);
    rf::Result<rf::ReplayRun> run = rf::read_replay_file(o.replay);
    if (!run) {
        std::cout << "replay: " << run.error().text() << '\n';
        return 2;
    }
    rf::DesktopOptions window{run->screen_width, run->screen_height, false};
    rf::ReplayViewer viewer(engine, std::move(run.value()));
    if (rf::Result<void> started = viewer.start(); !started) {
        std::cout << "replay: " << o.replay << ": " << started.error().message << '\n';
        return 2;
    }
    window.step = [&](double dt) {
        viewer.frame(dt);
        if (viewer.close_requested()) engine.quit();
    };
    window.decorate = [&](rf::RenderFrame& frame) { viewer.decorate(frame); };
    rf::run_desktop(engine, window);
    if (!viewer.problem().empty()) {
        std::cout << "replay: " << o.replay << ": " << viewer.problem() << '\n';
        return 1;
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    auto options = rf::parse_options(argc, argv);
    if (!options) {
        std::cerr << "ringflight: " << options.error().text() << '\n';
        return rf::k_exit_usage;
    }
    if (auto code = rf::run_before_engine(*options)) return *code;
    if (auto code = rf::run_share_codes(*options)) return *code;
    const bool windowed = !options->headless && !options->check_scenes && !options->demo &&
                          options->prove_mission.empty() && !options->explore &&
                          options->screenshot.empty() && rf::desktop_available();
    if (!options->replay.empty()) return run_replay(*options, options->headless || !rf::desktop_available());
    rf::Engine engine(engine_options(*options, !windowed));
    if (engine.service<rf::Prefs>().folder_in_use()) {
        std::cerr << "ringflight: another copy of the game is using the data folder "
                  << engine.options().data_dir << '\n';
        return 1;
    }
    // A bad configuration stops the game; its one line is already in the log.
    if (!engine.service<rf::App>().config_ok()) return 2;
    if (!options->scene_root.empty()) engine.service<rf::Scenes>().set_root(options->scene_root);
    if (!rf::scene_choice_ok(engine, *options)) return rf::k_exit_usage;
    if (options->check_scenes) return rf::check_scenes(engine);
    if (options->headless) return run_console(engine, *options);
    if (options->explore) return run_explorer(engine, *options);
    if (!options->prove_mission.empty()) return run_proof(engine, options->prove_mission);
    if (options->demo) return run_demo(engine, options->mission >= 0 ? options->mission : 1);
    if (!open_first_scene(engine, *options)) return 1;
    if (!options->screenshot.empty()) {
        rf::DesktopOptions offscreen{options->width, options->height, true};
        offscreen.gles = options->gles;
        return rf::render_screenshot(engine, options->screenshot,
                                     options->frames < 0 ? 60 : int(options->frames), offscreen)
                   ? 0
                   : 1;
    }
    if (!windowed) {
        rf::log_info("ringflight: no display can be opened; flying the demo headless instead");
        return run_demo(engine, options->mission >= 0 ? options->mission : 1);
    }
    rf::ReplayFrontEnd replays(engine);
    rf::DesktopOptions window{options->width, options->height, false};
    window.gles = options->gles;
    window.step = [&](double dt) { replays.frame(dt); };
    window.decorate = [&](rf::RenderFrame& frame) { replays.decorate(frame); };
    return rf::run_desktop(engine, window);
}
