// Animators: named states of keyed property tracks, triggers and transitions.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/core/codec.h"
#include "platform/ui/canvas.h"

namespace rf {

// Properties an animation track drives.
enum class AnimProperty { alpha, color, active, position, scale, anchored_position };

struct AnimKey {
    float time = 0;
    Vec4 value{0};
};
struct AnimTrack {
    Ref<SceneObject> target;  // empty: the animator's own object
    AnimProperty property = AnimProperty::alpha;
    std::vector<AnimKey> keys;  // in ascending time
};
struct AnimEvent {
    float time = 0;
    std::string call;  // a method of a component on the animator's object
    Json args = Json::array();
};
struct AnimState {
    std::string name;
    float length = 1;  // seconds of game time
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;
};
struct AnimTransition {
    std::string from;     // empty: from any state
    std::string trigger;  // empty: when `from` has played to its end
    std::string to;
};

RF_DECLARE_CODEC(AnimTrack)
RF_DECLARE_CODEC(AnimEvent)
RF_DECLARE_CODEC(AnimState)
RF_DECLARE_CODEC(AnimTransition)

// Plays named states of keyed tracks; triggers move between states. Enabling starts it in the
// default state; disabling stops it where it is.
class Animator : public Component {
  public:
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    std::string default_state;  // empty: the first state

    // Stays set until a transition takes it.
    void set_trigger(const std::string& name);
    void reset_trigger(const std::string& name);
    bool trigger_set(const std::string& name) const { return triggers_.count(name) > 0; }
    // Jumps to a state at its start.
    void play(const std::string& state);
    const std::string& current_state() const;
    double state_time() const { return time_; }

    void on_create() override;
    void on_enable() override;
    void on_late_frame() override;
    static void bind(TypeBuilder<Animator>& t);

  private:
    int index_of(const std::string& name) const;
    void enter(int index);
    void fire_events(double after, double up_to);
    void apply() const;
    int state_ = -1;
    double time_ = 0;
    double fired_to_ = -1;  // events up to this state time have fired
    std::set<std::string> triggers_;
};

template <>
struct EnumNames<AnimProperty> {
    static constexpr std::pair<AnimProperty, const char*> values[] = {
        {AnimProperty::alpha, "alpha"},   {AnimProperty::color, "color"},
        {AnimProperty::active, "active"}, {AnimProperty::position, "position"},
        {AnimProperty::scale, "scale"},   {AnimProperty::anchored_position, "anchored_position"}};
};

}  // namespace rf
