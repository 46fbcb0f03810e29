/*
 * Plays a recorded run back at a chosen speed, with pause, seeking and four camera views. frame()
 * turns real time into a budget and spends it on whole recorded frames through step_recorded(),
 * which keeps position_ equal to the sum of the steps played. Playback only runs forward, so
 * seek() starts the run again to go back. A divergence fills problem_, which holds playback until
 * start() clears it.
 */
#include "replay/replay_viewer.h"

#include <algorithm>
#include <cstdio>

#include "aircraft/heli_controller.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/render/notice.h"
#include "platform/render/render.h"
#include "platform/services/input.h"
#include "replay/replays.h"

namespace rf {
namespace {
constexpr double k_min_speed = 0.25, k_max_speed = 16;
// Bounds the work of one call to frame(); budget not spent by then stays for the next call.
constexpr int k_max_frames_per_window_frame = 2000;

const char* view_name(ReplayViewer::View v) {
    switch (v) {
        case ReplayViewer::View::game:
            return "game camera";
        case ReplayViewer::View::chase:
            return "chase camera";
        case ReplayViewer::View::side:
            return "side camera";
        case ReplayViewer::View::above:
            return "camera above";
    }
    return "";
}
}  // namespace

ReplayViewer::ReplayViewer(Engine& engine, ReplayRun run) : engine_(engine), run_(std::move(run)) {
    for (const ReplayFrame& f : run_.frames) length_ += f.dt;
}

// Serves for restarts as well, so run_ is passed on but kept. Speed, pause and view are left alone
// and survive a seek backwards.
Result<void> ReplayViewer::start() {
    Result<void> started = engine_.service<Replays>().start_playback(run_);
    if (!started) return started;
    position_ = budget_ = 0;
    problem_.clear();
    // A camera of the viewer's own, kept aside from the scene so the run's state does not see it.
    SceneObject* object = engine_.create_object("ReplayViewerCamera");
    engine_.keep_alive(object);
    Camera* camera = object->add_component<Camera>();
    camera->depth = 5;  // over the game's cameras, under the HUD
    camera->far_clip = 900;
    camera_ = object;
    place_camera();
    return {};
}

// The step is read before play_frame(), while index still names the frame about to be played. Only
// the first divergence is noted.
void ReplayViewer::step_recorded() {
    Replays& replays = engine_.service<Replays>();
    const size_t index = replays.played_frames();
    if (index >= run_.frames.size()) return;
    position_ += run_.frames[index].dt;
    replays.play_frame();
    if (auto second = replays.diverged_second(); second && problem_.empty())
        problem_ = "diverged at second " + std::to_string(*second);
}

void ReplayViewer::frame(double real_dt) {
    Input& input = engine_.service<Input>();
    for (const auto& [key, down] : input.take_queued().keys) {
        if (!down) continue;
        if (key == "space") toggle_pause();
        if (key == "right") seek(position_ + scrub_seconds);
        if (key == "left") seek(position_ - scrub_seconds);
        if (key == "up") faster();
        if (key == "down") slower();
        if (key == "c") next_view();
        if (key == "escape") close_requested_ = true;
    }
    Replays& replays = engine_.service<Replays>();
    if (!paused_ && problem_.empty()) {
        // At speed 2 a real step of 0.03125 s adds 0.0625 s, enough for four recorded frames of
        // 0.015625 s. At low speed the budget gathers over several calls before one frame fits.
        budget_ += real_dt * speed_;
        int steps = 0;
        while (replays.played_frames() < run_.frames.size() &&
               run_.frames[replays.played_frames()].dt <= budget_ &&
               steps++ < k_max_frames_per_window_frame) {
            budget_ -= run_.frames[replays.played_frames()].dt;
            step_recorded();
        }
        if (replays.played_frames() >= run_.frames.size())
            paused_ = true;  // the end: stays on its last frame
    }
    place_camera();
}

// Going forward plays on from the current frame; going back replays everything from the start, so
// it costs more the later the target is. Each way out has to restore the volume.
void ReplayViewer::seek(double seconds) {
    seconds = std::clamp(seconds, 0.0, length_);
    Audio& audio = engine_.service<Audio>();
    const float volume = audio.master_volume();
    audio.set_master_volume(0);  // nothing heard while it plays up to the second
    if (seconds < position_ || !engine_.service<Replays>().playing()) {
        if (!start()) {
            audio.set_master_volume(volume);
            return;
        }
    }
    Replays& replays = engine_.service<Replays>();
    // The small margin absorbs rounding in the summed steps: 0.1 + 0.2 comes out just above 0.3,
    // and a seek to 0.3 would otherwise stop one frame early.
    while (replays.played_frames() < run_.frames.size() && problem_.empty() &&
           position_ + run_.frames[replays.played_frames()].dt <= seconds + 1e-9)
        step_recorded();
    // Time saved up before the seek would otherwise play extra frames right after it.
    budget_ = 0;
    audio.set_master_volume(volume);
    place_camera();
}

void ReplayViewer::faster() {
    speed_ = std::min(speed_ * 2, k_max_speed);
}

void ReplayViewer::slower() {
    speed_ = std::max(speed_ / 2, k_min_speed);
}

void ReplayViewer::next_view() {
    // The 4 is the number of views; a new one needs it raised and a case in view_name().
    view_ = View((int(view_) + 1) % 4);
    place_camera();
}

void ReplayViewer::place_camera() {
    SceneObject* object = camera_.get();
    if (!object) return;
    HeliController* aircraft = HeliController::Instance();
    // With the game view chosen, or no aircraft present, the viewer's camera is switched off and
    // the game's own cameras show.
    const bool own = view_ != View::game && aircraft;
    object->set_active(own);
    if (!own) return;
    const Transform& target = aircraft->transform();
    const Vec3 at = target.position();
    // Height is dropped so the camera does not swing with the aircraft's pitch. The tiny z keeps
    // the vector from being zero when the aircraft points straight up or down.
    const Vec3 forward = glm::normalize(Vec3(target.forward().x, 0, target.forward().z) + Vec3(0, 0, 1e-4f));
    const Vec3 right = glm::cross(Vec3(0, 1, 0), forward);
    Vec3 eye = at - forward * 14.0f + Vec3(0, 5, 0);
    if (view_ == View::side) eye = at + right * 16.0f + Vec3(0, 2, 0);
    // The half unit backwards keeps the line of sight from being exactly vertical.
    if (view_ == View::above) eye = at + Vec3(0, 40, 0) - forward * 0.5f;
    object->transform().set_position(eye);
    object->transform().look_at(at);
}

std::string ReplayViewer::status() const {
    char line[160];
    // The problem text is added to the string afterwards, so its length does not count against the
    // fixed buffer.
    std::snprintf(line, sizeof line, "Replay %.1f / %.1f s   x%g   %s%s", position_, length_, speed_,
                  view_name(view_), paused_ ? "   paused" : "");
    std::string text = line;
    if (!problem_.empty()) text += "   " + problem_;
    return text + "   (space, arrows, c, escape)";
}

void ReplayViewer::decorate(RenderFrame& frame) const {
    add_notice(frame.overlay, frame.width, status(), {0.05f, 0.05f, 0.08f, 0.7f});
}

}  // namespace rf
