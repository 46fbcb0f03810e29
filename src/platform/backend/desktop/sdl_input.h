// Turns SDL events into InputSink calls: touches get small stable ids, the mouse is also finger 0,
// SDL's synthetic mouse-from-touch and touch-from-mouse events are dropped. Events only give began, moved
// and ended: whether a touch stood still is for the input layer, which sees whole frames. Game pads go
// through SDL's game-controller layer: buttons become keys "pad <name>", axes are scaled to -1..1.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "platform/services/input_sink.h"

union SDL_Event;
struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;

namespace rf {

class SdlInput {
  public:
    explicit SdlInput(InputSink& sink) : sink_(sink) {}

    // Window size in SDL's coordinates and the drawable size in pixels (they differ on high-DPI screens).
    void resize(int window_width, int window_height, int pixel_width, int pixel_height);
    // Sensor instances whose updates are accelerometer readings.
    void add_accelerometer(int32_t sensor_id) { accelerometers_.insert(sensor_id); }
    void handle(const SDL_Event& event);
    // Ends every finger and releases the mouse buttons held down.
    void release_all();
    // Opens the game pads already plugged in (hot-plugged ones open as they come).
    void open_pads();
    void close_pads();
    // Rumbles every open pad that can, at 0..1 for that many milliseconds.
    void rumble(float strength, uint32_t milliseconds);

  private:
    Vec2 from_window(float x, float y) const;
    Vec2 from_normalized(float x, float y) const;
    Vec2 clamped(Vec2 pixels) const;
    int take_free_id() const;
    void finger_down(int64_t touch, int64_t finger, Vec2 position);
    void finger_up(int64_t touch, int64_t finger, Vec2 position);
    void finger_motion(int64_t touch, int64_t finger, Vec2 position);
    void button(uint8_t sdl_button, bool down, Vec2 position);
    void pad_added(int device_index);
    void pad_removed(int32_t instance_id);

    InputSink& sink_;
    int window_width_ = 1, window_height_ = 1, pixel_width_ = 1, pixel_height_ = 1;
    std::map<std::pair<int64_t, int64_t>, int> fingers_;  // (touch device, SDL finger) -> our id
    std::map<int, Vec2> last_position_;                   // by our id, for the releases we make up
    unsigned buttons_down_ = 0;                           // bit per button of ours
    Vec2 mouse_{0, 0};
    std::set<int32_t> accelerometers_;
    std::map<int32_t, SDL_GameController*> pads_;  // by joystick instance id
    bool focused_ = true;                          // losing focus and then being minimised is one loss
};

}  // namespace rf
