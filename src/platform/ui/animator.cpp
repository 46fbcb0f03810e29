// Animators: named states of keyed property tracks, triggers and end-of-state transitions, and
// events that call methods by name on the animator's object.
#include "platform/ui/animator.h"

#include <algorithm>

#include "platform/ui/canvas.h"
#include "platform/ui/gui_texture.h"
#include "platform/ui/widget.h"

namespace rf {

namespace {
// Reads the keys of one JSON object, refusing keys it does not know.
class ObjectReader {
  public:
    // Keeps references, so the JSON and the context must outlive the reader. The first problem
    // clears ok_, after which only() and read() return false without overwriting the message;
    // callers can therefore chain them with || and report once.
    ObjectReader(const Json& j, const CodecContext& ctx, const char* what)
        : j_(j), ctx_(ctx), ok_(j.is_object()) {
        if (!ok_) e_ = str("expected an object (", what, ")");
    }
    // Catches misspelt keys, which read() would take for absent optional ones and pass over.
    bool only(std::initializer_list<const char*> keys) {
        if (!ok_) return false;
        for (auto& item : j_.items()) {
            const std::string& key = item.key();
            if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; })) {
                std::string list;
                for (const char* k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
                e_ = str("unknown key \"", key, "\" (known: ", list, ")");
                return ok_ = false;
            }
        }
        return true;
    }
    template <class T>
    bool read(const char* key, T& out, bool required = false) {
        if (!ok_) return false;
        auto it = j_.find(key);
        // An absent optional key leaves out as it was, so the caller's default stands.
        if (it == j_.end()) {
            if (required) e_ = str("missing \"", key, "\""), ok_ = false;
            return ok_;
        }
        if (auto r = decode(*it, out, ctx_); !r) {
            e_ = str(key, ": ", r.error().message);
            ok_ = false;
        }
        return ok_;
    }
    // The first problem met, once a step has returned false.
    BadData error() const { return bad(e_); }

  private:
    const Json& j_;
    const CodecContext& ctx_;
    std::string e_;
    bool ok_;
};

// How many components of a key's Vec4 the property uses. decode_track() and encode_track() both
// rely on it, so the two stay in step.
int value_count(AnimProperty p) {
    switch (p) {
        case AnimProperty::alpha:
        case AnimProperty::active:
            return 1;
        case AnimProperty::anchored_position:
            return 2;
        case AnimProperty::position:
        case AnimProperty::scale:
            return 3;
        case AnimProperty::color:
            return 4;
    }
    return 1;
}

// Holds the first value before the first key and the last one after the last key, and mixes
// linearly in between. Keys at 0 and 2 with values 10 and 20 give 12.5 at t = 0.5; with step, the
// 10 holds until 2.
Vec4 sample(const std::vector<AnimKey>& keys, float t, bool step) {
    if (keys.empty()) return Vec4(0);
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const AnimKey &a = keys[i - 1], &b = keys[i];
        // The strict comparison lets two keys of equal time make a jump: with times 0, 1, 1, 2, t
        // = 1 passes both keys at 1 and starts from the later one.
        if (t < b.time) {
            if (step || b.time <= a.time) return a.value;
            return glm::mix(a.value, b.value, (t - a.time) / (b.time - a.time));
        }
    }
    return keys.back().value;
}

// Fills a local track and moves it into v at the very end, so a failed decode leaves v untouched.
// The other decoders here do the same.
Result<void> decode_track(const Json& j, AnimTrack& v, const CodecContext& ctx) {
    ObjectReader r(j, ctx, "a track: {\"target\", \"property\", \"keys\"}");
    AnimTrack out;
    // The target is optional: apply() moves the animator's own object when a track names none.
    if (!r.only({"target", "property", "keys"}) || !r.read("target", out.target) ||
        !r.read("property", out.property, true))
        return r.error();
    const int n = value_count(out.property);
    auto keys = j.find("keys");
    if (keys == j.end() || !keys->is_array() || keys->empty())
        return bad("keys: expected [[time, value...], ...]");
    for (size_t i = 0; i < keys->size(); ++i) {
        const Json& k = (*keys)[i];
        // A colour may omit its alpha: [time, r, g, b] has 4 entries instead of 5, and alpha keeps
        // the 1 set as default below.
        bool colour3 = out.property == AnimProperty::color && k.is_array() && k.size() == 4;
        if (!k.is_array() || (int(k.size()) != n + 1 && !colour3))
            return bad(str("keys[", i, "]: expected [time, ", n, " value(s)] for ", enum_text(out.property)));
        AnimKey key;
        key.value = Vec4(0, 0, 0, 1);
        for (size_t c = 0; c < k.size(); ++c) {
            const Json& x = k[c];
            float f = 0;
            // Lets an active track be written with true and false; apply() switches at 0.5.
            if (x.is_boolean())
                f = x.get<bool>() ? 1.0f : 0.0f;
            else if (!detail::finite_float(x, f))
                return bad(str("keys[", i, "][", c, "]: expected a number"));
            // The time comes first and shifts the values by one: [0.5, 3, 4] gives time 0.5, x = 3
            // and y = 4.
            if (c == 0)
                key.time = f;
            else
                key.value[int(c) - 1] = f;
        }
        // sample() searches forwards and depends on this order. Equal times are allowed.
        if (!out.keys.empty() && key.time < out.keys.back().time)
            return bad(str("keys[", i, "]: times must not decrease"));
        out.keys.push_back(key);
    }
    v = std::move(out);
    return {};
}

Json encode_track(const AnimTrack& v, const CodecContext& ctx) {
    Json keys = Json::array();
    const int n = value_count(v.property);
    for (const AnimKey& k : v.keys) {
        Json key = Json::array({k.time});
        // Writes the full count, so a colour read from three numbers is written back with its
        // alpha.
        for (int c = 0; c < n; ++c) key.push_back(k.value[c]);
        keys.push_back(key);
    }
    return {{"target", ctx.describe_object(v.target.get())},
            {"property", encode(v.property, ctx)},
            {"keys", keys}};
}

Result<void> decode_event(const Json& j, AnimEvent& v, const CodecContext& ctx) {
    ObjectReader r(j, ctx, "an event: {\"time\", \"call\", \"args\"}");
    AnimEvent out;
    if (!r.only({"time", "call", "args"}) || !r.read("time", out.time, true) ||
        !r.read("call", out.call, true))
        return r.error();
    // The arguments stay raw JSON; whether they suit the method is not checked here.
    if (auto args = j.find("args"); args != j.end()) {
        if (!args->is_array()) return bad("args: expected an array");
        out.args = *args;
    }
    v = std::move(out);
    return {};
}

Json encode_event(const AnimEvent& v, const CodecContext&) {
    return {{"time", v.time}, {"call", v.call}, {"args", v.args}};
}

Result<void> decode_state(const Json& j, AnimState& v, const CodecContext& ctx) {
    ObjectReader r(j, ctx, "a state: {\"name\", \"length\", \"loop\", \"tracks\", \"events\"}");
    AnimState out;
    if (!r.only({"name", "length", "loop", "tracks", "events"}) || !r.read("name", out.name, true) ||
        !r.read("length", out.length) || !r.read("loop", out.loop) || !r.read("tracks", out.tracks) ||
        !r.read("events", out.events))
        return r.error();
    // Zero is allowed: on_late_frame() then disregards loop, and the state reaches its end in its
    // first pass.
    if (out.length < 0) return bad("length: must not be negative");
    v = std::move(out);
    return {};
}

Json encode_state(const AnimState& v, const CodecContext& ctx) {
    return {{"name", v.name},
            {"length", v.length},
            {"loop", v.loop},
            {"tracks", encode(v.tracks, ctx)},
            {"events", encode(v.events, ctx)}};
}

Result<void> decode_transition(const Json& j, AnimTransition& v, const CodecContext& ctx) {
    ObjectReader r(j, ctx, "a transition: {\"from\", \"trigger\", \"to\"}");
    AnimTransition out;
    if (!r.only({"from", "trigger", "to"}) || !r.read("from", out.from) || !r.read("trigger", out.trigger) ||
        !r.read("to", out.to, true))
        return r.error();
    // A transition without a trigger is taken when its from state ends, so with both empty there
    // would be no moment to take it.
    if (out.from.empty() && out.trigger.empty()) return bad("a transition from any state needs a trigger");
    v = std::move(out);
    return {};
}

Json encode_transition(const AnimTransition& v, const CodecContext&) {
    return {{"from", v.from}, {"trigger", v.trigger}, {"to", v.to}};
}
}  // namespace

RF_DEFINE_CODEC(AnimTrack, "animation track", decode_track, encode_track)
RF_DEFINE_CODEC(AnimEvent, "animation event", decode_event, encode_event)
RF_DEFINE_CODEC(AnimState, "animation state", decode_state, encode_state)
RF_DEFINE_CODEC(AnimTransition, "animation transition", decode_transition, encode_transition)

// ---- Animator

int Animator::index_of(const std::string& name) const {
    // Of several states with the same name the first wins; a later one cannot be reached by name.
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

const std::string& Animator::current_state() const {
    // The function returns a reference, so the empty name has to outlive the call.
    static const std::string none;
    return state_ >= 0 && size_t(state_) < states.size() ? states[size_t(state_)].name : none;
}

// Reports names that lead nowhere, without changing anything. At run time an unknown default falls
// back to the first state, and a transition to an unknown state is passed over.
void Animator::on_create() {
    auto check = [&](const std::string& name, const char* what) {
        // An empty name is no mistake: without a default the first state is used, and an empty
        // from stands for any state.
        if (!name.empty() && index_of(name) < 0)
            log_error(str("widgets: animator on \"", object().path(), "\": ", what, " names unknown state \"",
                          name, "\""));
    };
    check(default_state, "default_state");
    for (const AnimTransition& t : transitions) {
        check(t.from, "a transition's from");
        check(t.to, "a transition's to");
    }
    for (const AnimState& s : states)
        for (const AnimEvent& e : s.events) {
            // Events are called on the animator's own object, so a method found only on a track's
            // target counts as missing.
            bool found = std::any_of(object().components().begin(), object().components().end(),
                                     [&](const auto& c) { return c->type().method(e.call) != nullptr; });
            if (!found)
                log_error(str("widgets: animator on \"", object().path(), "\": state \"", s.name,
                              "\" calls \"", e.call, "\", which no component of the object has"));
        }
}

// Records the name and no more; on_late_frame() acts on it. A trigger that no transition can use
// yet stays set until it is used, reset, or cleared by on_enable().
void Animator::set_trigger(const std::string& name) {
    triggers_.insert(name);
}
void Animator::reset_trigger(const std::string& name) {
    triggers_.erase(name);
}

// Switches at once, without a transition, and writes the pose at time 0 immediately. Playing the
// current state restarts it; events at time 0 wait for the next late frame.
void Animator::play(const std::string& state) {
    int i = index_of(state);
    if (i < 0) {
        log_warning(str("widgets: animator on \"", object().path(), "\" has no state \"", state, "\""));
        return;
    }
    enter(i);
    apply();
}

void Animator::enter(int index) {
    state_ = index;
    time_ = 0;
    // Lies below 0 so that an event at time 0 passes the strict test in fire_events(); starting
    // from 0 would skip it.
    fired_to_ = -1;
}

// Enabling starts afresh: pending triggers are dropped and the default state begins at 0. Without
// states, state_ becomes -1, at which on_late_frame() and apply() return early.
void Animator::on_enable() {
    triggers_.clear();
    if (states.empty()) {
        state_ = -1;
        return;
    }
    int first = default_state.empty() ? 0 : index_of(default_state);
    enter(first < 0 ? 0 : first);
    apply();
}

void Animator::fire_events(double after, double up_to) {
    const int state = state_;
    for (const AnimEvent& ev : states[size_t(state)].events) {
        if (!(ev.time > after && ev.time <= up_to)) continue;
        Binding call{Ref<SceneObject>(&object()), ev.call, std::make_shared<const Json>(ev.args)};
        invoke(call);
        if (state_ != state || !active_and_enabled()) return;  // the event moved the animator on
    }
}

// The order matters: a trigger may change the state first, then time advances, the events passed
// are fired, a finished state may hand over to the next, and the resulting pose is written last.
void Animator::on_late_frame() {
    if (state_ < 0) return;
    for (const AnimTransition& t : transitions) {
        if (t.trigger.empty() || !triggers_.count(t.trigger)) continue;
        // An empty from also matches the target state itself, which then starts again.
        if (!t.from.empty() && t.from != current_state()) continue;
        int to = index_of(t.to);
        // Comes before the erase, so the trigger stays set and a later transition in the list can
        // still use it.
        if (to < 0) continue;
        triggers_.erase(t.trigger);
        enter(to);
        // One triggered transition per frame, the first match in list order; other triggers stay
        // set for later frames.
        break;
    }
    // Remembered because an event's method can call play() further down, which replaces state_.
    const int state = state_;
    const AnimState& s = states[size_t(state)];
    time_ += engine().clock().delta_time();
    if (s.loop && s.length > 0) {
        // Each round fires what is left up to the end. With length 1, fired_to_ 0.75 and time_
        // 2.25, the ranges are (0.75, 1], (-1, 1] and, after the loop, (-1, 0.25]. A time exactly
        // at the length shows the end pose and wraps in a later frame.
        while (time_ > s.length && state_ == state) {
            fire_events(fired_to_, s.length);
            time_ -= s.length;
            fired_to_ = -1;
        }
        if (state_ == state) fire_events(fired_to_, time_);
    } else {
        // Holds the last pose once the end is reached; events placed beyond the length do not
        // fire.
        time_ = std::min(time_, double(s.length));
        fire_events(fired_to_, time_);
        if (state_ == state && time_ >= s.length) {
            for (const AnimTransition& t : transitions)
                if (t.trigger.empty() && t.from == s.name && index_of(t.to) >= 0) {
                    // The next state begins at 0: time that ran past the end is not carried over.
                    enter(index_of(t.to));
                    break;
                }
        }
    }
    // After a change of state the -1 set by enter() must stay, or the new state's events at time 0
    // would be lost.
    if (state_ == state) fired_to_ = time_;
    // Uses the state current by now, so one entered at the end of another shows its start in this
    // same frame. An event may have disabled the animator, in which case nothing is written.
    if (active_and_enabled()) apply();
}

// Computes the pose from state_ and time_ alone, so calling it again changes nothing further.
// Where two tracks set the same property of one object, the later in the list wins.
void Animator::apply() const {
    if (state_ < 0) return;
    const AnimState& s = states[size_t(state_)];
    for (const AnimTrack& track : s.tracks) {
        SceneObject* o = track.target ? track.target.get() : &object();
        if (!o) continue;
        // Visibility is stepped, not mixed: with 0 at time 0 and 1 at time 1 the object appears at
        // 1, where a mix would already reach the threshold at 0.5.
        Vec4 v = sample(track.keys, float(time_), track.property == AnimProperty::active);
        switch (track.property) {
            case AnimProperty::alpha:
            case AnimProperty::color: {
                Color* c = nullptr;
                // A Graphic takes precedence over a GuiTexture; an object with neither is left
                // alone.
                if (auto* g = o->get_component<Graphic>())
                    c = &g->color;
                else if (auto* t = o->get_component<GuiTexture>())
                    c = &t->color;
                if (!c) break;
                // An alpha track leaves red, green and blue as they are, so it can run on a colour
                // set elsewhere.
                if (track.property == AnimProperty::alpha)
                    c->a = v.x;
                else
                    *c = {v.x, v.y, v.z, v.w};
                break;
            }
            case AnimProperty::active:
                // Calls set_active() on a change only, rather than in every frame the value is
                // held.
                if (o->active_self() != (v.x >= 0.5f)) o->set_active(v.x >= 0.5f);
                break;
            case AnimProperty::position:
                o->transform().set_local_position({v.x, v.y, v.z});
                break;
            case AnimProperty::scale:
                o->transform().set_local_scale({v.x, v.y, v.z});
                break;
            case AnimProperty::anchored_position:
                if (auto* r = o->get_component<UiRect>()) r->anchored_position = {v.x, v.y};
                break;
        }
    }
}

void Animator::bind(TypeBuilder<Animator>& t) {
    // The current state, its time and pending triggers are not bound; on_enable() sets them up
    // anew.
    RF_FIELDS(t, states, transitions, default_state);
    RF_METHODS(t, set_trigger, play);
}
RF_COMPONENT(Animator)

}  // namespace rf
