// Clock stepping and the deferred-work queue.
#include "platform/core/time.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/check.h"
#include "platform/core/object.h"

namespace rf {
namespace {
// Slack, in seconds, for time comparisons, so that a sum rounded just below its target does not
// put a step or call off to the next frame.
constexpr double k_epsilon = 1e-9;
Clock* g_clock = nullptr;
}  // namespace

Clock& Clock::current() {
    RF_CHECK(g_clock, "no engine is running");
    return *g_clock;
}
void Clock::make_current(Clock* clock) {
    g_clock = clock;
}

// The rounding error of value + x is recovered from the larger operand and gathered in carry.
// Adding 1 to 1e16 leaves value at 1e16 and puts 1 in carry; after a second 1, get() gives 1e16 +
// 2. Letting the compiler reassociate this arithmetic would reduce the correction to zero.
void Clock::Sum::add(double x) {
    double t = value + x;
    carry += std::abs(value) >= std::abs(x) ? (value - t) + x : (x - t) + value;
    value = t;
}

// Each frame's scaled delta is summed separately, so a new time scale affects later frames and
// never rescales time already passed: 0.02 real seconds at scale 0.5 add 0.01. Fixed time is not
// moved here; next_fixed_step() catches it up.
void Clock::begin_frame(double real_dt) {
    ++frame_;
    unscaled_delta_ = real_dt;
    real_sum_.add(real_dt);
    real_time_ = real_sum_.get();
    delta_ = real_dt * time_scale_;
    game_sum_.add(delta_);
    time_ = game_sum_.get();
}

void Clock::begin_held_frame(double real_dt) {
    unscaled_delta_ = real_dt;
    real_sum_.add(real_dt);
    real_time_ = real_sum_.get();
    delta_ = 0;
}

// Meant to be called until it returns false. With time_ at 0.05 and fixed_time_ at 0 it steps to
// 0.02 and 0.04, then stops because 0.06 is still ahead; the remaining 0.01 counts towards the
// next frame.
bool Clock::next_fixed_step() {
    if (fixed_time_ + fixed_delta_time > time_ + k_epsilon) {
        in_fixed_step_ = false;
        return false;
    }
    // Advanced before the step runs, so time() in the very first step reads 0.02, not 0.
    fixed_time_ += fixed_delta_time;
    in_fixed_step_ = true;
    return true;
}

void Clock::reset() {
    // The frame rate and the cap are settings rather than time, so they outlive the reset; the
    // time scale goes back to 1.
    const int fps = target_frame_rate_, cap = frame_cap_;
    *this = Clock();
    target_frame_rate_ = fps;
    frame_cap_ = cap;
}

std::vector<uint64_t> Clock::saved() const {
    std::vector<uint64_t> out;
    // The order is the format restore() reads: eleven doubles, the frame count and the target
    // rate, 13 words in all. Bit patterns bring every double back exactly, which decimal text
    // might not.
    for (double d : {game_sum_.value, game_sum_.carry, real_sum_.value, real_sum_.carry, time_, delta_,
                     unscaled_delta_, real_time_, time_scale_, fixed_time_, fixed_accumulator_})
        out.push_back(std::bit_cast<uint64_t>(d));
    out.push_back(frame_);
    out.push_back(uint64_t(target_frame_rate_));
    return out;
}

bool Clock::restore(const std::vector<uint64_t>& bits) {
    if (bits.size() != 13) return false;
    double* fields[] = {&game_sum_.value, &game_sum_.carry, &real_sum_.value,   &real_sum_.carry,
                        &time_,           &delta_,          &unscaled_delta_,   &real_time_,
                        &time_scale_,     &fixed_time_,     &fixed_accumulator_};
    for (size_t i = 0; i < 11; ++i) {
        const auto d = std::bit_cast<double>(bits[i]);
        if (!std::isfinite(d)) return false;
        *fields[i] = d;
    }
    frame_ = bits[11];
    target_frame_rate_ = int(bits[12]);
    in_fixed_step_ = false;
    return true;
}

void SequenceWait::await_suspend(Sequence::Handle h) const {
    // The wait is stamped from the current clock but due() tests it against the scheduler's
    // clock_, so both must be the same clock. For a frame wait only p.frame matters.
    Clock& clock = Clock::current();
    auto& p = h.promise();
    p.wait = kind;
    p.frame = clock.frame_count();
    p.until = (kind == Sequence::Wait::real_time ? clock.realtime_since_startup() : clock.time()) + seconds;
}

Scheduler::~Scheduler() {
    clear();
}

// A negative interval means a single call. During a flush the entry goes to added_, because
// flush() holds a pointer into entries_ that a push_back could invalidate. Only the address of
// `method` is kept, so it must outlive the entry.
void Scheduler::call(Component& target, const MethodInfo& method, double delay, double interval) {
    Entry e{Ref<Component>(&target), true, &method, {}, clock_.time() + delay, interval, next_order_++};
    (flushing_ ? added_ : entries_).push_back(std::move(e));
}

void Scheduler::call(Component* target, std::function<void()> fn, double delay) {
    // has_target tells a target that has since died from one that was never given; both read as
    // null later.
    Entry e{Ref<Component>(target), target != nullptr, nullptr, std::move(fn), clock_.time() + delay, -1,
            next_order_++};
    (flushing_ ? added_ : entries_).push_back(std::move(e));
}

// Entries are only marked, since this may run inside a call that flush() is making. An empty name
// matches every method call of the target, but not callbacks, which have no method.
void Scheduler::cancel(const Component& target, std::string_view method) {
    for (auto* list : {&entries_, &added_})
        for (Entry& e : *list)
            if (e.method && e.target.get() == &target && (method.empty() || e.method->name == method))
                e.cancelled = true;
}

bool Scheduler::pending(const Component& target, std::string_view method) const {
    for (auto* list : {&entries_, &added_})
        for (const Entry& e : *list)
            if (!e.cancelled && e.method && e.target.get() == &target && e.method->name == method)
                return true;
    return false;
}

void Scheduler::run(Entry& e) {
    Component* target = e.target.get();
    if (e.has_target && !target) return;
    try {
        if (e.method) {
            if (auto r = call_without_arguments(*target, *e.method); !r && report)
                report(target, "call \"" + e.method->name + "\"", r.error().message);
        } else {
            e.fn();
        }
    } catch (const std::exception& ex) {
        if (report) report(target, e.method ? "call \"" + e.method->name + "\"" : "delayed call", ex.what());
    }
}

void Scheduler::flush() {
    if (entries_.empty() && sequences_.empty() && added_.empty()) return;
    flushing_ = true;
    const double now = clock_.time() + k_epsilon;
    // The earliest due entry is searched afresh each round, ties going to the one queued first,
    // because any call may cancel others.
    for (;;) {
        Entry* next = nullptr;
        for (Entry& e : entries_)
            if (!e.cancelled && e.due <= now &&
                (!next || e.due < next->due || (e.due == next->due && e.order < next->order)))
                next = &e;
        if (!next) break;
        bool repeat = next->interval >= 0;
        // Marked before it runs, so pending() is already false inside the call itself.
        if (!repeat) next->cancelled = true;
        Entry copy = *next;
        run(copy);
        // run() may have added entries (into added_) but never reallocates entries_.
        if (repeat && !next->cancelled) {
            if (copy.has_target && !copy.target) {
                next->cancelled = true;
            } else if (next->interval > k_epsilon) {
                // Counted from the due time, not from now, so repeats do not drift and missed ones
                // are made up: due at 1.0 with interval 0.5 and the time at 2.1, it runs for 1.0,
                // 1.5 and 2.0 and is next due at 2.5.
                next->due += next->interval;
            } else {  // a zero interval runs once per frame
                // Two epsilons lie past `now`, which is one epsilon past the time, so the entry is
                // not due again until game time moves on.
                next->due = clock_.time() + k_epsilon * 2;
                added_.push_back(*next);
                next->cancelled = true;
            }
        }
    }
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });

    const uint64_t frame = clock_.frame_count();
    // Walked by index because a resumed step may start sequences and grow the vector. Those
    // already carry this frame in last_step_frame and are skipped; nothing is erased before the
    // loop ends.
    for (size_t i = 0; i < sequences_.size(); ++i) {
        Running& r = sequences_[i];
        if (r.stopped || r.last_step_frame >= frame) continue;
        if (!r.owner) {
            r.stopped = true;
            continue;
        }
        if (due(r)) resume(r);
    }
    // Cleared first, as finish_stopped() does nothing while it is set. Calls queued during the
    // flush join entries_ only now, so even a zero delay waits for the next flush.
    flushing_ = false;
    finish_stopped();
    for (Entry& e : added_) entries_.push_back(std::move(e));
    added_.clear();
}

bool Scheduler::due(const Running& r) const {
    const auto& p = r.handle.promise();
    switch (p.wait) {
        case Sequence::Wait::game_time:
            return clock_.time() + k_epsilon >= p.until;
        case Sequence::Wait::real_time:
            return clock_.realtime_since_startup() + k_epsilon >= p.until;
        case Sequence::Wait::frame:
            // A wait stamped in frame 10 is due from frame 11 on.
            return clock_.frame_count() > p.frame;
        case Sequence::Wait::none:
            return true;
    }
    return true;
}

void Scheduler::resume(Running& running) {
    // The step may start sequences (moving the vector), so hold only the id and the handle.
    running.last_step_frame = clock_.frame_count();
    const uint64_t id = running.id;
    Component* owner = running.owner.get();
    Sequence::Handle h = running.handle;
    // A step may start another sequence, whose first step then runs nested in this one; the outer
    // id is put back afterwards. While it is nonzero, finish_stopped() destroys nothing.
    uint64_t outer = std::exchange(resuming_, id);
    h.resume();
    resuming_ = outer;
    bool failed = false;
    if (h.promise().error) {
        failed = true;
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& ex) {
            if (report) report(owner, "sequence", ex.what());
        } catch (...) {
            if (report) report(owner, "sequence", "unknown error");
        }
    }
    // Searched by id because `running` may refer to moved storage by now.
    if (failed || h.done())
        for (Running& r : sequences_)
            if (r.id == id) r.stopped = true;
}

void Scheduler::finish(Running& r) {
    if (r.handle) r.handle.destroy();
    // An empty handle keeps the frame from being destroyed twice and lets finish_stopped() erase
    // the record.
    r.handle = {};
}

uint64_t Scheduler::start(Component& owner, Sequence sequence) {
    // The scheduler owns the coroutine from here on. An empty sequence gives 0, which is never a
    // real id because ids start at 1.
    Sequence::Handle h = sequence.release();
    if (!h) return 0;
    uint64_t id = next_sequence_++;
    sequences_.push_back({Ref<Component>(&owner), h, id, 0});
    resume(sequences_.back());  // the first step runs at once
    finish_stopped();
    return id;
}

// A sequence on the stack (being resumed) cannot be destroyed yet: stopped ones are finished at
// the next safe point (end of flush, or right away when nothing is resuming).
void Scheduler::stop(uint64_t id) {
    for (Running& r : sequences_)
        if (r.id == id) r.stopped = true;
    finish_stopped();
}

void Scheduler::stop_all(const Component& owner) {
    // Sequences whose owner is already gone are swept up along with this owner's.
    for (Running& r : sequences_)
        if (r.owner.get() == &owner || !r.owner) r.stopped = true;
    finish_stopped();
}

void Scheduler::finish_stopped() {
    if (flushing_ || resuming_ != 0) return;
    for (Running& r : sequences_)
        if (r.stopped && r.handle) finish(r);
    std::erase_if(sequences_, [](const Running& r) { return !r.handle; });
}

size_t Scheduler::sequence_count() const {
    return size_t(
        std::count_if(sequences_.begin(), sequences_.end(), [](const Running& r) { return !r.stopped; }));
}

void Scheduler::forget(const Component& target) {
    cancel(target, {});
    // cancel() passes over callbacks, which have no method, so this loop marks them too.
    for (auto* list : {&entries_, &added_})
        for (Entry& e : *list)
            if (e.has_target && e.target.get() == &target) e.cancelled = true;
    stop_all(target);
}

void Scheduler::clear() {
    for (Running& r : sequences_) finish(r);
    sequences_.clear();
    entries_.clear();
    added_.clear();
}

}  // namespace rf
