/*
 * Switches its own object off on enabling unless a viewer is available and recording is enabled,
 * and turns a click into a viewer request to Replays.
 */
#include "replay/replay_button.h"

#include "replay/replays.h"

namespace rf {

void ReplayButton::on_enable() {
    const Replays& replays = engine().service<Replays>();
    if (!replays.viewer_available() || !replays.recording_enabled()) object().set_active(false);
}

void ReplayButton::onReplayClick() {
    engine().service<Replays>().request_viewer();
}

void ReplayButton::bind(TypeBuilder<ReplayButton>& t) {
    t.method("onReplayClick", &ReplayButton::onReplayClick);
}

RF_COMPONENT(ReplayButton)

}  // namespace rf
