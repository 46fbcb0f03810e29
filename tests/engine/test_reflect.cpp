/*
 * Checks the type description built by a component's bind function: fields read and written as
 * JSON, methods called by name, static members reset, and references carried over when an object
 * is spawned. Panel supplies plain, enum, reference, list, property and static members to try it
 * on. PathContext turns names in the JSON into scene objects, so a reference can be written as
 * text. A value that cannot be decoded comes back as a failed result with a reason, and the tests
 * check that text as well as the refusal.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/codec.h"
#include "support/spy.h"

namespace rf {
namespace {

enum class Alignment { None = 0, LeftTop = 1, RightTop = 2 };
}  // namespace
// A specialization must stand in a namespace that encloses its template, so the unnamed namespace
// is closed before it and opened again afterwards.
template <>
struct EnumNames<Alignment> {
    static constexpr std::pair<Alignment, const char*> values[] = {
        {Alignment::None, "None"}, {Alignment::LeftTop, "LeftTop"}, {Alignment::RightTop, "RightTop"}};
};
namespace {

class Panel : public Component {
  public:
    int32_t count = 0;
    float speed = 1;
    std::string text;
    Vec3 offset{0};
    Color tint;
    Alignment align = Alignment::None;
    Ref<SceneObject> other;
    Ref<Panel> peer;
    std::vector<Ref<SceneObject>> list;
    // Not bound as a field; -1 means choose has not been called.
    int32_t last = -1;
    static int32_t counter;
    static Ref<Panel> instance;

    // Counts setter calls, which lets a test tell a refused value from one that was clamped.
    int32_t level_writes = 0;
    float level() const { return level_; }
    void set_level(float v) {
        level_ = std::clamp(v, 0.0f, 10.0f);
        ++level_writes;
    }

    void choose(int32_t level) { last = level; }
    int32_t twice(int32_t a, int32_t b) { return 2 * (a + b); }
    static void bind(TypeBuilder<Panel>& t) {
        RF_PROPERTIES(t, level);  // listed first, written after the plain fields all the same
        RF_FIELDS(t, count, speed, text, offset, tint, align, other, peer, list);
        RF_METHODS(t, choose, twice);
        RF_STATICS(t, counter, instance);
    }

  private:
    float level_ = 0;
};
int32_t Panel::counter = 3;
Ref<Panel> Panel::instance;
RF_COMPONENT(Panel)

class PathContext final : public CodecContext {
  public:
    explicit PathContext(Engine& e) : engine(e) {}
    // Uses find_any, so inactive objects can be referred to as well. An unknown name becomes an
    // error carrying that name.
    Result<SceneObject*> resolve_object(const std::string& text) const override {
        if (SceneObject* o = engine.find_any(text)) return o;
        return bad("no object " + text);
    }
    Engine& engine;
};

struct Reflect : ::testing::Test {
    Engine engine;
    // Holds a reference to the engine above, so it must be declared after it.
    PathContext ctx{engine};
    const TypeInfo& type = type_of<Panel>();
    // The name must be one that Panel binds, because the look-up result is used without a check.
    Result<void> set(Component& c, const char* field, const Json& value) {
        return type.field(field)->set(c, value, ctx);
    }
};

TEST_F(Reflect, FieldsRoundTripThroughJson) {
    auto* o = engine.create_object("a");
    auto* b = engine.create_object("b");
    auto* p = o->add_component<Panel>();
    // Needed for the "peer" value below: a reference to a component is written as its object's
    // name, so "b" must carry a Panel.
    b->add_component<Panel>();
    const std::pair<const char*, Json> values[] = {
        {"count", 7},          {"speed", 2.5}, {"text", "hi"}, {"offset", {1, 2, 3}}, {"tint", {1, 0, 0, 1}},
        {"align", "RightTop"}, {"other", "b"}, {"peer", "b"},  {"list", {"a", "b"}},
    };
    for (auto& [field, value] : values) {
        auto r = set(*p, field, value);
        ASSERT_TRUE(r) << field << ": " << r.error().text();
        // The numbers used, such as 2.5, are exact in a float, so the JSON read back can be
        // compared for equality.
        EXPECT_EQ(type.field(field)->get(*p, ctx), value) << field;
    }
    EXPECT_EQ(p->peer.get(), b->get_component<Panel>());
    EXPECT_EQ(type.field("list")->target(*p, 1), b);
}

TEST_F(Reflect, BadValuesAreRefusedWithAReason) {
    auto* p = engine.create_object("a")->add_component<Panel>();
    engine.create_object("plain");
    // 4294967296 is 2 to the 32nd, too large for the 32-bit count. The object "plain" exists but
    // has no Panel, and in the list only the second element is wrong, so the message must name
    // index 1.
    const std::tuple<const char*, Json, const char*> cases[] = {
        {"count", 1.5, "whole number"},
        {"count", 4294967296LL, "32-bit"},
        {"speed", "fast", "number"},
        {"offset", {1, 2}, "3 numbers"},
        {"align", "Sideways", "unknown value"},
        {"other", "missing", "no object missing"},
        {"peer", "plain", "has no Panel"},
        {"list", {"a", 3}, "[1]"},
    };
    for (auto& [field, value, reason] : cases) {
        auto r = set(*p, field, value);
        ASSERT_FALSE(r) << field;
        EXPECT_NE(r.error().message.find(reason), std::string::npos) << field << ": " << r.error().message;
    }
    EXPECT_EQ(p->count, 0) << "a refused value changes nothing";
}

TEST_F(Reflect, PropertiesAreWrittenThroughTheirSettersAfterThePlainFields) {
    auto* p = engine.create_object("a")->add_component<Panel>();
    // The setter clamps 25 to its upper limit of 10, and reading the field gives the clamped
    // value.
    ASSERT_TRUE(set(*p, "level", 25));
    EXPECT_FLOAT_EQ(p->level(), 10);
    EXPECT_EQ(type.field("level")->get(*p, ctx), 10.0f);
    EXPECT_FALSE(set(*p, "level", "high"));
    EXPECT_EQ(p->level_writes, 1) << "a refused value never reaches the setter";
    EXPECT_EQ(type.fields.back().name, "level");
    EXPECT_TRUE(type.fields.back().has_setter);
    EXPECT_FALSE(type.field("count")->has_setter);
}

TEST_F(Reflect, MethodsDecodeTheirArgumentsAndReturnResults) {
    auto* p = engine.create_object("a")->add_component<Panel>();
    ASSERT_TRUE(invoke_method(*p, "choose", Json::array({2})));
    EXPECT_EQ(p->last, 2);
    // The array's elements become the parameters in order: 2 * (2 + 3) = 10.
    Result<Json> result = invoke_method(*p, "twice", Json::array({2, 3}));
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, 10);
    result = invoke_method(*p, "choose", Json::array());
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().message.find("expects 1 argument"), std::string::npos);
    // An unknown method gives a failed result, just as a wrong argument count does.
    EXPECT_FALSE(invoke_method(*p, "nothing", Json::array()));
}

TEST_F(Reflect, BindingsCallTheFirstComponentWithTheMethod) {
    auto* o = engine.create_object("manager");
    auto* p = o->add_component<Panel>();
    Binding b;
    // The JSON below names no object, so the method is looked for on the components of self.
    ctx.self = o;
    auto r = decode(Json{{"call", "choose"}, {"args", {5}}}, b, ctx);
    ASSERT_TRUE(r) << r.error().text();
    EXPECT_TRUE(invoke(b));
    EXPECT_EQ(p->last, 5);
    // An unknown method is refused while decoding, before there is anything to invoke.
    r = decode(Json{{"call", "nope"}}, b, ctx);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().message.find("has a method \"nope\""), std::string::npos);
}

TEST_F(Reflect, ClassLevelStateResetsToItsStartValue) {
    auto* p = engine.create_object("a")->add_component<Panel>();
    Panel::counter = 99;
    Panel::instance = p;
    // Static members are read and written through the type, with no component passed in.
    const StaticInfo* s = type.static_field("counter");
    EXPECT_EQ(s->get(ctx), 99);
    ASSERT_TRUE(s->set(12, ctx));
    EXPECT_EQ(Panel::counter, 12);
    TypeRegistry::instance().reset_app_state();
    // Back to 3, the value from the definition, whether the last change came from code (99) or
    // from JSON (12).
    EXPECT_EQ(Panel::counter, 3);
    EXPECT_FALSE(Panel::instance);
}

TEST_F(Reflect, SpawnRemapsInternalReferencesAndKeepsExternalOnes) {
    auto* outside = engine.create_object("outside");
    auto* tmpl = engine.create_object("template");
    auto* child = engine.create_object("child", tmpl);
    auto* p = tmpl->add_component<Panel>();
    child->add_component<Panel>();
    // The references point at the child, its Panel, the template itself and an object outside, so
    // both kinds of target are covered.
    p->other = child;
    p->peer = child->get_component<Panel>();
    p->list = {outside, tmpl};
    p->count = 4;

    SceneObject* copy = engine.spawn(*tmpl, {1, 2, 3}, euler_to_quat({0, 90, 0}));
    auto* q = copy->get_component<Panel>();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->count, 4);
    // A target inside the template is replaced by its counterpart in the copy; the one outside
    // stays the same object.
    EXPECT_EQ(q->other.get(), copy->child("child"));
    EXPECT_EQ(q->peer.get(), copy->child("child")->get_component<Panel>());
    EXPECT_EQ(q->list[0].get(), outside);
    EXPECT_EQ(q->list[1].get(), copy);
    EXPECT_NEAR(copy->transform().position().z, 3.0f, 1e-5f);
    EXPECT_NEAR(copy->transform().euler().y, 90.0f, 1e-3f);
}

}  // namespace
}  // namespace rf
