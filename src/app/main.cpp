// ringflight: the game's one executable.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/check_scenes.h"
#include "platform/engine.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void on_signal(int) {
    g_stop = 1;
}
}  // namespace

int main(int argc, char** argv) {
    long frames = -1;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--check-scenes") {
            check = true;
        } else if (arg == "--frames" && i + 1 < argc) {
            frames = std::strtol(argv[++i], nullptr, 10);
        } else {
            rf::log_error(rf::str("ringflight: unknown option ", arg));
            return 2;
        }
    }
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    rf::Engine engine;
    if (check) return rf::check_scenes(engine);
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
