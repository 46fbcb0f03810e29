// Frame clock (game and real time, time scale, fixed steps), delayed and repeating calls by
// method name, and timed sequences (C++20 coroutines).
#pragma once
#include <algorithm>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/handle.h"

namespace rf {

class Component;
struct MethodInfo;

class Clock {
  public:
    static constexpr double fixed_delta_time = 0.02;

    // The clock of the running engine (used by sequences to stamp their waits).
    static Clock& current();
    static void make_current(Clock* clock);

    // Game seconds since the app started (the fixed-step time inside fixed steps).
    double time() const { return in_fixed_step_ ? fixed_time_ : time_; }
    // Game seconds at this frame's start, inside fixed steps too.
    double frame_time() const { return time_; }
    // This frame's game seconds (the fixed step inside fixed steps).
    double delta_time() const { return in_fixed_step_ ? fixed_delta_time : delta_; }
    double unscaled_delta_time() const { return unscaled_delta_; }
    double realtime_since_startup() const { return real_time_; }
    double time_scale() const { return time_scale_; }
    // 0 freezes game time; negative values count as 0.
    void set_time_scale(double scale) { time_scale_ = scale > 0 ? scale : 0; }
    uint64_t frame_count() const { return frame_; }
    int target_frame_rate() const { return target_frame_rate_; }
    void set_target_frame_rate(int fps) { target_frame_rate_ = fps; }
    // The player's cap: 0 leaves the game's target; a negative cap means unlimited.
    int frame_cap() const { return frame_cap_; }
    void set_frame_cap(int fps) { frame_cap_ = fps; }
    // Frames a second to pace the window at; 0 = as fast as it goes.
    int paced_frame_rate() const { return frame_cap_ == 0 ? target_frame_rate_ : std::max(frame_cap_, 0); }
    bool in_fixed_step() const { return in_fixed_step_; }

    // Engine side: start a frame of `real_dt` seconds, then take its fixed steps one by one.
    void begin_frame(double real_dt);
    // A frame in which the game is held: real time passes, game time and the frame count do not.
    void begin_held_frame(double real_dt);
    bool next_fixed_step();
    void end_fixed_steps() { in_fixed_step_ = false; }
    void reset();
    // The whole clock as bit patterns and back: a replay starts at its recording's clock.
    std::vector<uint64_t> saved() const;
    bool restore(const std::vector<uint64_t>& bits);

  private:
    // A running sum with Neumaier compensation: 60 frames of 1/60 s add up to exactly 1.
    struct Sum {
        double value = 0, carry = 0;
        void add(double x);
        double get() const { return value + carry; }
    };
    Sum game_sum_, real_sum_;
    double time_ = 0, delta_ = 0, unscaled_delta_ = 0, real_time_ = 0;
    double time_scale_ = 1;
    double fixed_time_ = 0, fixed_accumulator_ = 0;
    bool in_fixed_step_ = false;
    uint64_t frame_ = 0;
    int target_frame_rate_ = 60;
    int frame_cap_ = 0;
};

// A timed sequence: a coroutine that awaits wait_seconds / wait_real_seconds / next_frame.
class Sequence {
  public:
    enum class Wait { none, game_time, real_time, frame };
    struct promise_type {
        Wait wait = Wait::none;
        double until = 0;
        uint64_t frame = 0;
        std::exception_ptr error;
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

struct SequenceWait {
    Sequence::Wait kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
// Waits that many seconds of game time (stands still while the time scale is 0).
inline SequenceWait wait_seconds(double s) {
    return {Sequence::Wait::game_time, s};
}
// Waits that many seconds of real time.
inline SequenceWait wait_real_seconds(double s) {
    return {Sequence::Wait::real_time, s};
}
// Waits until the next frame's sequence step.
inline SequenceWait next_frame() {
    return {Sequence::Wait::frame, 0};
}

// One queue of deferred work: calls by method name, engine callbacks and sequences, each with a
// weak target. Flushed once per frame after the frame hooks; dead targets are skipped.
class Scheduler {
  public:
    explicit Scheduler(Clock& clock) : clock_(clock) {}
    ~Scheduler();

    void call(Component& target, const MethodInfo& method, double delay, double interval = -1);
    // An engine callback that runs only while `target` lives (or always when target is null).
    void call(Component* target, std::function<void()> fn, double delay);
    void cancel(const Component& target, std::string_view method);
    bool pending(const Component& target, std::string_view method) const;

    uint64_t start(Component& owner, Sequence sequence);
    void stop(uint64_t id);
    void stop_all(const Component& owner);
    size_t sequence_count() const;

    // Everything of this target: calls and sequences (the component is being destroyed).
    void forget(const Component& target);
    // Runs due calls and resumes due sequences.
    void flush();
    void clear();

    // Where the failures of calls and sequences are reported (the engine's guard).
    std::function<void(Component*, std::string_view what, std::string_view message)> report;

  private:
    struct Entry {
        Ref<Component> target;
        bool has_target;
        const MethodInfo* method;
        std::function<void()> fn;
        double due;
        double interval;
        uint64_t order;
        bool cancelled = false;
    };
    struct Running {
        Ref<Component> owner;
        Sequence::Handle handle;
        uint64_t id;
        uint64_t last_step_frame;
        bool stopped = false;
    };
    void run(Entry& e);
    bool due(const Running& r) const;
    void resume(Running& r);
    void finish(Running& r);
    void finish_stopped();

    Clock& clock_;
    std::vector<Entry> entries_;
    std::vector<Entry> added_;
    std::vector<Running> sequences_;
    uint64_t next_order_ = 1;
    uint64_t next_sequence_ = 1;
    bool flushing_ = false;
    uint64_t resuming_ = 0;
};

}  // namespace rf
