/*
 * Checks an animator by feeding it JSON state machines and watching what tracks and events do to a
 * panel's image, its label and a receiver. The JSON goes through the type's reflected field
 * setters, with a small context that turns ids into objects, so errors come back as text that can
 * be compared word for word. The fixture sets the fields while the panel is inactive, and
 * activating it starts the animator in its first state. The tests then set triggers or play a
 * state, step frames and read the results.
 */
#include "platform/ui/animator.h"
#include "widgets/widget_fixture.h"

namespace rf::test {
namespace {

// Decodes animator fields from JSON the way a scene file sets them.
struct AnimatorTest : WidgetTest {
    SceneObject* panel = widget("Panel", {0.5f, 0.5f}, {0, 0}, {300, 200});
    UiImage* image = panel->add_component<UiImage>();
    SceneObject* label = engine.create_object("Label", panel);
    // Events look for their method among the components of the animator's own object, so the panel
    // needs a receiver of its own beside the fixture's.
    Receiver* own_receiver = panel->add_component<Receiver>();
    Animator* animator = nullptr;

    class Context final : public CodecContext {
      public:
        std::map<std::string, SceneObject*> ids;
        Result<SceneObject*> resolve_object(const std::string& text) const override {
            auto it = ids.find(text);
            if (it != ids.end()) return it->second;
            return bad("unknown id " + text);
        }
    } ctx;

    // Returns an empty string on success and the error text on failure, so one helper serves both
    // the setup and the tests of refused input.
    std::string set(const char* field, const Json& value) {
        auto r = animator->type().field(field)->set(*animator, value, ctx);
        return r ? std::string() : r.error().message;
    }

    void SetUp() override {
        ctx.ids["#label"] = label;
        panel->set_active(false);  // fields first, then the animator starts, as a scene load does
        animator = panel->add_component<Animator>();
        ASSERT_EQ(set("states", Json::parse(R"([
            {"name": "hidden", "length": 0, "tracks": [
                {"property": "alpha", "keys": [[0, 0]]},
                {"target": "#label", "property": "active", "keys": [[0, false]]}]},
            {"name": "show", "length": 1, "tracks": [
                {"property": "alpha", "keys": [[0, 0], [0.5, 1]]},
                {"target": "#label", "property": "active", "keys": [[0, false], [0.5, true]]},
                {"property": "scale", "keys": [[0, 1, 1, 1], [1, 2, 2, 1]]}],
             "events": [{"time": 0.5, "call": "note", "args": [5]}, {"time": 1, "call": "clicked"}]},
            {"name": "blink", "length": 0.4, "loop": true, "tracks": [
                {"property": "color", "keys": [[0, 1, 0, 0], [0.2, 1, 0, 0, 0], [0.4, 1, 0, 0, 1]]}],
             "events": [{"time": 0.1, "call": "down"}]}
        ])")),
                  "");
        // The first transition waits for a trigger; the second has none and follows once show has
        // played its full second.
        ASSERT_EQ(set("transitions", Json::parse(R"([
            {"trigger": "show", "to": "show"},
            {"from": "show", "to": "blink"}])")),
                  "");
        panel->set_active(true);
    }
    // Rounds to whole frames at 60 to the second: 0.25 s becomes int(15.5), which is 15 frames.
    void seconds(double s) { step(int(s * 60 + 0.5)); }
};

TEST_F(AnimatorTest, TriggerChangesStateAndEventsCallMethodsByName) {
    step();
    EXPECT_EQ(animator->current_state(), "hidden");
    EXPECT_FLOAT_EQ(image->color.a, 0);
    EXPECT_FALSE(label->active_self());

    animator->set_trigger("show");
    step();
    EXPECT_EQ(animator->current_state(), "show");
    EXPECT_FALSE(animator->trigger_set("show")) << "the transition took the trigger";
    // With the step before it this makes about 16 frames, or 0.267 s. Alpha climbs from 0 to 1
    // over 0.5 s, so it stands near 0.53, within the tolerance below.
    seconds(0.25);
    EXPECT_NEAR(image->color.a, 0.55f, 0.05f);
    EXPECT_EQ(own_receiver->last_arg, 0);
    // 18 more frames bring the state to about 0.57 s, past the keys and the event at 0.5 but short
    // of the event at 1.
    seconds(0.3);
    EXPECT_FLOAT_EQ(image->color.a, 1);
    EXPECT_TRUE(label->active_self());
    EXPECT_EQ(own_receiver->last_arg, 5);
    EXPECT_EQ(own_receiver->clicks, 0);
    seconds(0.5);
    EXPECT_EQ(own_receiver->clicks, 1) << "the event at the state's end";
    EXPECT_EQ(animator->current_state(), "blink") << "the state played out, the end transition follows";
}

TEST_F(AnimatorTest, LoopingStateRepeatsItsEvents) {
    animator->play("blink");
    seconds(1.0);  // events at 0.1, 0.5, 0.9
    EXPECT_EQ(own_receiver->downs, 3);
    // The three colour keys agree on red 1 and green 0, so both hold wherever in the loop the last
    // frame falls.
    EXPECT_EQ(image->color.r, 1);
    EXPECT_EQ(image->color.g, 0);
}

TEST_F(AnimatorTest, DisablingStopsItAndEnablingStartsAgainFromTheDefaultState) {
    animator->set_trigger("show");
    seconds(0.25);
    animator->set_enabled(false);
    float alpha = image->color.a;
    seconds(1);
    EXPECT_FLOAT_EQ(image->color.a, alpha);
    EXPECT_EQ(animator->current_state(), "show");
    animator->set_enabled(true);
    // No frame is stepped here: enabling by itself enters the first state and applies its keys.
    EXPECT_EQ(animator->current_state(), "hidden");
    EXPECT_FLOAT_EQ(image->color.a, 0);
}

TEST_F(AnimatorTest, StandsStillAtTimeScaleZero) {
    animator->set_trigger("show");
    step();
    // The step above has already taken the transition, so a state is under way when time stops.
    engine.clock().set_time_scale(0);
    double t = animator->state_time();
    step(30);
    EXPECT_DOUBLE_EQ(animator->state_time(), t);
}

TEST_F(AnimatorTest, ATriggerWaitsForAStateItLeads) {
    animator->play("blink");
    // No transition names this trigger, so it has to stay set instead of lapsing after a frame.
    animator->set_trigger("nothing");
    step(3);
    EXPECT_TRUE(animator->trigger_set("nothing"));
    EXPECT_EQ(animator->current_state(), "blink");
}

TEST_F(AnimatorTest, BadTracksAreRefusedWithTheFieldNamed) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"([{"name": "a", "tracks": [{"property": "glow", "keys": [[0, 1]]}]}])",
         "[0]: tracks: [0]: property: unknown value \"glow\""},
        {R"([{"name": "a", "tracks": [{"property": "scale", "keys": [[0, 1]]}]}])",
         "[0]: tracks: [0]: keys[0]: expected [time, 3 value(s)] for scale"},
        {R"([{"name": "a", "tracks": [{"property": "alpha", "keys": [[1, 1], [0, 1]]}]}])",
         "[0]: tracks: [0]: keys[1]: times must not decrease"},
        {R"([{"name": "a", "lenght": 2}])",
         "[0]: unknown key \"lenght\" (known: name, length, loop, tracks, events)"},
        {R"([{"length": 2}])", "[0]: missing \"name\""},
        {R"([{"name": "a", "events": [{"time": 1}]}])", "[0]: events: [0]: missing \"call\""},
    };
    for (const Case& c : cases) EXPECT_EQ(set("states", Json::parse(c.json)), c.message) << c.json;
}

TEST_F(AnimatorTest, UnknownStatesAndMethodsAreReportedWhenItIsCreated) {
    SceneObject* o = engine.create_object("Other");
    o->set_active(false);
    Animator* other = o->add_component<Animator>();
    // The set helper works on the animator member, so the new one is swapped in. Both setters
    // accept the unknown names; the report comes on activation, which is why the log capture
    // starts just before it.
    std::swap(animator, other);
    ASSERT_EQ(set("states", Json::parse(R"([{"name": "a", "events": [{"time": 0, "call": "nope"}]}])")), "");
    ASSERT_EQ(set("transitions", Json::parse(R"([{"trigger": "go", "to": "b"}])")), "");
    LogCapture log;
    o->set_active(true);
    EXPECT_TRUE(log.contains("animator on \"Other\": a transition's to names unknown state \"b\""));
    EXPECT_TRUE(log.contains("state \"a\" calls \"nope\", which no component of the object has"));
}

TEST_F(AnimatorTest, StatesSurviveACopy) {
    SceneObject* copy = engine.spawn(*panel, {0, 0, 0}, Quat(1, 0, 0, 0), canvas_object);
    auto* copied = copy->get_component<Animator>();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->states.size(), 3u);
    EXPECT_EQ(copied->states[0].tracks[1].target.get(), copy->child("Label")) << "remapped onto the copy";
    EXPECT_EQ(copied->states[1].events[0].args, Json::array({5}));
}

}  // namespace
}  // namespace rf::test
