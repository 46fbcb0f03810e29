/*
 * Drives either the game or the replay viewer in each frame, switching over when a viewer request
 * is waiting and back when the viewer asks to close.
 */
#include "replay/in_game_replay.h"

#include "platform/core/engine.h"
#include "platform/scene/scenes.h"
#include "platform/services/prefs_service.h"
#include "replay/replays.h"

namespace rf {

ReplayFrontEnd::ReplayFrontEnd(Engine& engine) : engine_(engine) {
    engine.service<Replays>().set_viewer_available(true);
}

void ReplayFrontEnd::frame(double real_dt) {
    if (!viewer_)
        if (std::optional<ReplayRun> run = engine_.service<Replays>().take_viewer_request())
            open(std::move(*run));
    // Also reached when open has just failed, because close empties the viewer; the game then
    // steps in this same call.
    if (!viewer_) return engine_.step_frame(real_dt);
    viewer_->frame(real_dt);
    if (viewer_->close_requested()) close();
}

void ReplayFrontEnd::decorate(RenderFrame& frame) const {
    if (viewer_) viewer_->decorate(frame);
}

void ReplayFrontEnd::open(ReplayRun run) {
    engine_.service<Prefs>().store().open_in_memory();
    viewer_.emplace(engine_, std::move(run));
    if (Result<void> started = viewer_->start(); !started) {
        log_warning("replays: the run cannot be shown: " + started.error().message);
        close();
    }
}

void ReplayFrontEnd::close() {
    // The viewer goes before the engine it was given is reset, and the stored preferences are
    // opened again before the scene loads.
    viewer_.reset();
    engine_.reset_app();
    engine_.service<Prefs>().store().open(engine_.options().data_dir);
    engine_.service<Scenes>().load_now(1);
}

}  // namespace rf
