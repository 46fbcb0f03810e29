// The window's frames in play: the game, or, once a dialog's Replay button asks, the replay viewer
// on the run just flown. The viewer's game keeps its store in memory (the player's progress is
// neither read nor paid twice); closing it starts the app afresh at the main menu.
#pragma once
#include <optional>

#include "replay/replay_viewer.h"

namespace rf {

class Engine;
struct RenderFrame;

class ReplayFrontEnd {
  public:
    explicit ReplayFrontEnd(Engine& engine);
    void frame(double real_dt);
    void decorate(RenderFrame& frame) const;
    bool viewing() const { return viewer_.has_value(); }

  private:
    void open(ReplayRun run);
    void close();

    Engine& engine_;
    std::optional<ReplayViewer> viewer_;
};

}  // namespace rf
