// The replay viewer: plays a recorded run in the window at a chosen speed, pauses, scrubs (by
// playing the run again from its start with nothing heard, up to the chosen second) and looks at
// the aircraft from cameras of its own, which the run's state does not include.
//   space pause   left / right 5 s back / on   up / down faster / slower   c camera   escape quit
#pragma once
#include <string>

#include "platform/core/handle.h"
#include "platform/core/result.h"
#include "replay/replay_run.h"

namespace rf {

class Engine;
class SceneObject;
struct RenderFrame;

class ReplayViewer {
  public:
    enum class View { game, chase, side, above };
    static constexpr double scrub_seconds = 5;

    ReplayViewer(Engine& engine, ReplayRun run);
    Result<void> start();
    // One window frame of real_dt seconds.
    void frame(double real_dt);
    // The status line drawn over the picture.
    std::string status() const;
    void decorate(RenderFrame& frame) const;

    // What the keys do, for tests and the console alike.
    void toggle_pause() { paused_ = !paused_; }
    bool paused() const { return paused_; }
    void faster();
    void slower();
    double speed() const { return speed_; }
    void next_view();
    View view() const { return view_; }
    // Plays the run again from its start up to `seconds` of its real time, silently and at once.
    void seek(double seconds);
    double position() const { return position_; }
    double length() const { return length_; }
    const std::string& problem() const { return problem_; }
    // Escape was pressed: the viewer wants to close.
    bool close_requested() const { return close_requested_; }

  private:
    void step_recorded();
    void place_camera();

    Engine& engine_;
    ReplayRun run_;
    double length_ = 0, position_ = 0, budget_ = 0, speed_ = 1;
    bool paused_ = false;
    bool close_requested_ = false;
    View view_ = View::game;
    Ref<SceneObject> camera_;
    std::string problem_;  // set when the run diverged
};

}  // namespace rf
