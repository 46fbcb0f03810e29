/*
 * Runs small components through an engine frame by frame and checks the exact order of their
 * hooks. Spy writes its label and the hook's name to the one list that events() returns, so
 * comparing the whole list also shows that no other spy hook ran. The fixture clears that list
 * before each test, and tests clear it again once their setup hooks no longer matter. Further
 * cases cover when destruction takes effect, what a failing hook does to the rest of the frame,
 * and searches by tag, name and path.
 */
#include <gtest/gtest.h>

#include "support/spy.h"

namespace rf {
namespace {
using test::events;
using test::frames;

// The label is read at the moment a hook runs, so a hook that fires before the label is changed is
// logged as "spy".
class Spy : public Component {
  public:
    std::string label = "spy";
    void on_create() override { events().push_back(label + ".create"); }
    void on_enable() override { events().push_back(label + ".enable"); }
    void on_start() override { events().push_back(label + ".start"); }
    void on_frame() override { events().push_back(label + ".frame"); }
    void on_disable() override { events().push_back(label + ".disable"); }
    void on_destroy() override { events().push_back(label + ".destroy"); }
    void ping() { events().push_back(label + ".ping"); }
    static void bind(TypeBuilder<Spy>& t) {
        RF_FIELDS(t, label);
        // Binding ping by name is what lets call_later find it from the string "ping".
        RF_METHODS(t, ping);
    }
};
RF_COMPONENT(Spy)

// Makes a new Spy when it starts.
class Maker : public Component {
  public:
    void on_frame() override {
        if (made) return;
        made = true;
        events().push_back("maker.made");
        // On an active object outside a batch, create and enable run inside add_component, before
        // the new label is assigned. They are logged as "spy", and the later start and frame as
        // "late".
        object().add_component<Spy>()->label = "late";
    }
    bool made = false;
};
RF_COMPONENT(Maker)

class Idle : public Component {};
RF_COMPONENT(Idle)

struct Lifecycle : ::testing::Test {
    Engine engine;
    void SetUp() override { events().clear(); }
    // Labels the component only after adding it, so create and enable carry this label only if a
    // batch or an inactive object holds them back.
    Spy* spy(SceneObject* o, const std::string& label) {
        auto* s = o->add_component<Spy>();
        s->label = label;
        return s;
    }
};

TEST_F(Lifecycle, EveryCreateOfABatchRunsBeforeAnyStartAndStartsBeforeTheFirstFrame) {
    // The open batch delays the create hooks until both labels are set.
    engine.begin_batch();
    auto* a = spy(engine.create_object("a"), "a");
    auto* b = spy(engine.create_object("b"), "b");
    (void)a;
    (void)b;
    EXPECT_TRUE(events().empty()) << "hooks wait for the batch";
    engine.end_batch();
    frames(engine, 1);
    EXPECT_EQ(events(), (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable", "a.start",
                                                  "b.start", "a.frame", "b.frame"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoFramesButItsDelayedCallsRun) {
    auto* s = spy(engine.create_object("o"), "s");
    frames(engine, 1);
    s->call_later("ping", 0.05);
    s->set_enabled(false);
    // Clears the disable entry as well, so the list below can hold only what happens while the
    // component is disabled.
    events().clear();
    // Six frames of 1/60 s make 0.1 s, enough for the 0.05 s delay to run out.
    frames(engine, 6);
    EXPECT_EQ(events(), (std::vector<std::string>{"s.ping"}));
}

TEST_F(Lifecycle, ComponentCreatedDuringAFrameStartsOnTheNext) {
    auto* o = engine.create_object("o");
    o->add_component<Maker>();
    frames(engine, 1);
    EXPECT_EQ(events(), (std::vector<std::string>{"maker.made", "spy.create", "spy.enable"}));
    events().clear();
    frames(engine, 1);
    EXPECT_EQ(events(), (std::vector<std::string>{"late.start", "late.frame"}));
}

TEST_F(Lifecycle, InactiveObjectsWaitForTheirFirstActivation) {
    auto* parent = engine.create_object("parent");
    parent->set_active(false);
    auto* child = engine.create_object("child", parent);
    // The child is inactive through its parent, so even create waits, and by then the label is in
    // place.
    spy(child, "c");
    frames(engine, 2);
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(child->active_in_hierarchy());
    parent->set_active(true);
    frames(engine, 1);
    EXPECT_EQ(events(), (std::vector<std::string>{"c.create", "c.enable", "c.start", "c.frame"}));
    events().clear();
    parent->set_active(false);
    frames(engine, 1);
    parent->set_active(true);
    // Enable is logged by set_active itself, as no frame runs between that call and this check.
    EXPECT_EQ(events(), (std::vector<std::string>{"c.disable", "c.enable"}))
        << "created and started only once";
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameStep) {
    auto* o = engine.create_object("o");
    auto* s = spy(o, "s");
    Ref<SceneObject> ref(o);
    Ref<Spy> comp(s);
    frames(engine, 1);
    events().clear();
    // Only marks the object: its component still gets one more frame hook, then disable and
    // destroy, and both references turn empty when that frame ends.
    engine.destroy(o);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    frames(engine, 1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    EXPECT_EQ(events(), (std::vector<std::string>{"s.frame", "s.disable", "s.destroy"}));
}

TEST_F(Lifecycle, DelayedDestroyRunsOnGameTimeAndCancelsCalls) {
    auto* o = engine.create_object("o");
    auto* s = spy(o, "s");
    Ref<SceneObject> ref(o);
    frames(engine, 1);
    s->call_later("ping", 1.0);
    engine.destroy(o, 0.5);
    engine.clock().set_time_scale(0);
    // A full second of real time passes here, twice the delay, but at time scale 0 none of it
    // counts.
    frames(engine, 60);
    EXPECT_TRUE(ref) << "game time stood still";
    engine.clock().set_time_scale(1);
    // 29 frames are 29/60, about 0.483 s, just short of 0.5; the two after them reach 31/60, about
    // 0.517 s, so the result does not hang on rounding at exactly 30.
    frames(engine, 29);
    EXPECT_TRUE(ref);
    frames(engine, 2);
    EXPECT_FALSE(ref);
    events().clear();
    // Brings game time to 91/60, about 1.52 s after the call was made, well past its 1.0 s delay.
    frames(engine, 60);
    EXPECT_TRUE(events().empty()) << "the pending call died with its component";
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheObject) {
    auto* o = engine.create_object("o");
    auto* a = spy(o, "a");
    spy(o, "b");
    frames(engine, 1);
    events().clear();
    // Destroying a component follows the same timing as an object: it gets its last frame, and its
    // neighbour sees no disable.
    engine.destroy(a);
    frames(engine, 1);
    EXPECT_EQ(o->components().size(), 1u);
    EXPECT_EQ(events(), (std::vector<std::string>{"a.frame", "b.frame", "a.disable", "a.destroy"}));
}

TEST_F(Lifecycle, OnlyComponentsThatOverrideAFrameHookAreStepped) {
    // The steps flags are per type and per hook: Spy overrides on_frame but not the late frame,
    // and Idle overrides neither hook checked.
    EXPECT_TRUE(type_of<Spy>().steps[hook_frame]);
    EXPECT_FALSE(type_of<Spy>().steps[hook_late_frame]);
    EXPECT_FALSE(type_of<Idle>().steps[hook_frame]);
    EXPECT_FALSE(type_of<Idle>().steps[hook_gui]);
}

class Dangler : public Component {
  public:
    Ref<SceneObject> target;
    // Using an unset or dead reference fails inside the hook, and the engine turns that into a log
    // line.
    void on_frame() override { target->set_active(true); }
};
RF_COMPONENT(Dangler)

TEST_F(Lifecycle, DanglingReferenceIsLoggedWithComponentAndHookAndTheNextCallbackRuns) {
    LogCapture log;
    auto* o = engine.create_object("pilot");
    o->add_component<Dangler>();
    spy(engine.create_object("after"), "after");
    frames(engine, 1);
    EXPECT_TRUE(log.contains("engine: Dangler on \"pilot\" failed in on_frame: Ref<SceneObject> is not set"));
    // The component after the failing one still gets its frame, so one failure does not cut the
    // step short.
    EXPECT_NE(std::find(events().begin(), events().end(), "after.frame"), events().end());

    auto* gone = engine.create_object("gone");
    o->get_component<Dangler>()->target = gone;
    engine.destroy(gone);
    // The target is still alive during the first frame, since destruction waits for its end; the
    // failure needs the second.
    frames(engine, 2);
    EXPECT_TRUE(log.contains("Ref<SceneObject> points at a destroyed object"));
}

TEST_F(Lifecycle, TagSearchSeesActiveObjectsOnly) {
    auto* a = engine.create_object("a");
    auto* b = engine.create_object("b");
    a->set_tag("coin");
    b->set_tag("coin");
    EXPECT_EQ(engine.count_with_tag("coin"), 2u);
    a->set_active(false);
    EXPECT_EQ(engine.find_with_tag("coin"), b);
    EXPECT_EQ(engine.find_all_with_tag("coin"), std::vector<SceneObject*>{b});
    // The only active holder of the tag gives it up, and the inactive one is not found in its
    // place.
    b->set_tag("Untagged");
    EXPECT_EQ(engine.find_with_tag("coin"), nullptr);
    engine.destroy(a);
    frames(engine, 1);
    a = nullptr;
    EXPECT_EQ(engine.count_with_tag("coin"), 0u);
}

TEST_F(Lifecycle, FindByNameAndPath) {
    auto* root = engine.create_object("Canvas");
    auto* panel = engine.create_object("Panel", root);
    auto* label = engine.create_object("Label", panel);
    EXPECT_EQ(engine.find("Label"), label);
    EXPECT_EQ(engine.find("Canvas/Panel/Label"), label);
    EXPECT_EQ(label->path(), "Canvas/Panel/Label");
    // An inactive parent hides the label from find, while find_any still reaches it.
    panel->set_active(false);
    EXPECT_EQ(engine.find("Label"), nullptr);
    EXPECT_EQ(engine.find_any("Canvas/Panel/Label"), label);
}

}  // namespace
}  // namespace rf
