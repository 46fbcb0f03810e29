// Type registry: component types with factories, fields and methods by name, and app-lifetime
// (class-level) state with its reset. Scene files, bindings, delayed calls and the console all
// resolve through it. Values travel as JSON, but only the codec (platform/core/codec.h) sees the
// JSON library: this header names the JSON type without defining it.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/result.h"

namespace rf {

using Json = nlohmann::json;

class SceneObject;
class Component;

// Resolves references written in data ("#id" in a scene file, a path in the console) and
// describes live references back.
class CodecContext {
  public:
    virtual ~CodecContext() = default;
    virtual Result<SceneObject*> resolve_object(const std::string& text) const = 0;
    virtual Json describe_object(const SceneObject* object) const;
    // The object whose field is being read or written, if any.
    SceneObject* self = nullptr;
};

// For values that carry no references (delayed calls, readings of plain fields): resolves nothing.
class NoReferences final : public CodecContext {
  public:
    Result<SceneObject*> resolve_object(const std::string& text) const override {
        return bad("no object reference is expected here (\"" + text + "\")");
    }
};

// Whether JSON text (comments allowed) nests arrays and objects at most `max_depth` deep. Parsed values
// are copied and printed recursively, so deeper text is refused before it is parsed.
bool json_nesting_within(std::string_view text, int max_depth);

// Reads one C++ type from data and writes it back. The built-in types, enums with EnumNames,
// references, lists and the types that declare one with RF_DECLARE_CODEC have a codec.
class ValueCodec {
  public:
    explicit ValueCodec(std::string name) : name_(std::move(name)) {}
    virtual ~ValueCodec() = default;
    const std::string& name() const { return name_; }
    // `out` points at a fresh value of the codec's type (after a failure it may hold a part).
    virtual Result<void> decode(const Json& j, void* out, const CodecContext& ctx) const = 0;
    virtual void encode(const void* in, const CodecContext& ctx, Json& out) const = 0;

  private:
    std::string name_;
};

// The codec of a type: specialise `get` for new field types (RF_DECLARE_CODEC).
template <class T, class Enable = void>
struct CodecFor;

template <class T>
const ValueCodec& codec_of() {
    return CodecFor<T>::get();
}

// Names of an enum's values, for enum fields: specialise with a list of {value, "name"}.
template <class E>
struct EnumNames;

struct FieldInfo {
    std::string name;
    const ValueCodec* codec = nullptr;
    // Bound with a setter: scene files write it after the plain fields of its component.
    bool has_setter = false;
    // Calls `visit` with the field's current value.
    std::function<void(const Component&, const std::function<void(const void*)>& visit)> read;
    // Lets `fill` decode into a fresh value, then stores it (through the setter, if bound).
    std::function<Result<void>(Component&, const std::function<Result<void>(void*)>& fill)> write;
    // For reference fields: the object the field (or element `index` of an array field) points at.
    std::function<SceneObject*(const Component&, int index)> target;

    const std::string& type_name() const { return codec->name(); }
    Result<void> set(Component& c, const Json& value, const CodecContext& ctx) const;
    Json get(const Component& c, const CodecContext& ctx) const;
};

struct MethodInfo {
    std::string name;
    std::vector<const ValueCodec*> arguments;
    // args is a JSON array; `result` becomes null for methods without one.
    std::function<Result<void>(Component&, const Json& args, const CodecContext&, Json& result)> invoke;
    // Whether the arguments would decode, without calling.
    std::function<Result<void>(const Json& args, const CodecContext&)> check;
};

struct StaticInfo {
    std::string name;
    const ValueCodec* codec = nullptr;
    std::function<void(const std::function<void(const void*)>& visit)> read;
    std::function<Result<void>(const std::function<Result<void>(void*)>& fill)> write;

    const std::string& type_name() const { return codec->name(); }
    Result<void> set(const Json& value, const CodecContext& ctx) const;
    Json get(const CodecContext& ctx) const;
};

enum StepHook { hook_frame, hook_late_frame, hook_fixed_step, hook_gui, hook_count };

struct TypeInfo {
    std::string name;
    std::type_index cpp_type = typeid(void);
    std::function<std::unique_ptr<Component>()> factory;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<StaticInfo> statics;
    bool steps[hook_count] = {};

    const FieldInfo* field(std::string_view n) const;
    const MethodInfo* method(std::string_view n) const;
    const StaticInfo* static_field(std::string_view n) const;
};

class TypeRegistry {
  public:
    static TypeRegistry& instance();

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    std::vector<const TypeInfo*> all() const;
    // Puts every registered class-level value back to what it held at program start.
    void reset_app_state();
    void add_reset(std::function<void()> reset) { resets_.push_back(std::move(reset)); }

    template <class T>
    const TypeInfo& ensure(std::string_view name = {});

  private:
    TypeInfo& add(std::unique_ptr<TypeInfo> info);
    std::map<std::string, TypeInfo*, std::less<>> by_name_;
    std::map<std::type_index, std::unique_ptr<TypeInfo>> by_type_;
    std::vector<std::function<void()>> resets_;
};

// Fills a TypeInfo from a component's static bind(TypeBuilder<T>&).
template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    using Type = T;

    // A member of T or of one of its bases.
    template <class M, class B>
    TypeBuilder& field(std::string name, M B::*member);
    // A property: read through `get`, every write through `set` (which may clamp or normalise).
    template <class M, class B, class S, class C>
    TypeBuilder& field(std::string name, M (B::*get)() const, void (C::*set)(S));
    // A member function, or a function taking T& first; up to two arguments; any result.
    template <class R, class... A>
    TypeBuilder& method(std::string name, R (T::*fn)(A...));
    template <class R, class... A>
    TypeBuilder& method(std::string name, R (T::*fn)(A...) const);
    template <class R, class... A>
    TypeBuilder& method(std::string name, R (*fn)(T&, A...));
    // Class-level state: readable and writable by name; reset to its start value on app reset.
    template <class V>
    TypeBuilder& static_field(std::string name, V* variable);
    // Extra reset work for class-level state that is not a plain field.
    TypeBuilder& on_app_reset(std::function<void()> reset) {
        TypeRegistry::instance().add_reset(std::move(reset));
        return *this;
    }
    // Takes over the fields and methods of a registered base type.
    template <class B>
    TypeBuilder& inherit();

  private:
    TypeInfo& info_;
};

// A method call bound in data: {"target": "#id", "call": "name", "args": [...]}.
struct Binding {
    Ref<SceneObject> target;
    std::string method;
    std::shared_ptr<const Json> args;  // a JSON array; none: no arguments
};
// Calls the method on the first component of the target that has it. False (and a logged line)
// when the target is gone or nothing there has the method.
bool invoke(const Binding& binding);
bool invoke(const std::vector<Binding>& bindings);

// Calls a method by name on a component with JSON arguments; its result, null for none.
Result<Json> invoke_method(Component& component, std::string_view method, const Json& args);
// Calls a method that takes no arguments (timers), dropping its result. Exceptions pass through.
Result<void> call_without_arguments(Component& component, const MethodInfo& method);

template <class T>
const TypeInfo& type_of() {
    return TypeRegistry::instance().ensure<T>();
}

// Declares the codec of a field type; its `get` is defined beside the type's code (codec.h).
#define RF_DECLARE_CODEC(Type)                \
    template <>                               \
    struct CodecFor<Type> {                   \
        static const ::rf::ValueCodec& get(); \
    };

// The fields of a bind function, each name written once: RF_FIELDS(t, speed, target) binds "speed"
// to the member `speed` and "target" to `target`, and yields the builder.
#define RF_FIELDS(builder, ...) builder RF_FOR_EACH(RF_FIELD_ONE, builder, __VA_ARGS__)
// Properties read by `name()` and written by `set_name(value)`.
#define RF_PROPERTIES(builder, ...) builder RF_FOR_EACH(RF_PROPERTY_ONE, builder, __VA_ARGS__)
// Methods and class-level fields the same way.
#define RF_METHODS(builder, ...) builder RF_FOR_EACH(RF_METHOD_ONE, builder, __VA_ARGS__)
#define RF_STATICS(builder, ...) builder RF_FOR_EACH(RF_STATIC_ONE, builder, __VA_ARGS__)
#define RF_BUILT_TYPE(builder) std::remove_reference_t<decltype(builder)>::Type
#define RF_FIELD_ONE(builder, name) .field(#name, &RF_BUILT_TYPE(builder)::name)
#define RF_PROPERTY_ONE(builder, name) \
    .field(#name, &RF_BUILT_TYPE(builder)::name, &RF_BUILT_TYPE(builder)::set_##name)
#define RF_METHOD_ONE(builder, name) .method(#name, &RF_BUILT_TYPE(builder)::name)
#define RF_STATIC_ONE(builder, name) .static_field(#name, &RF_BUILT_TYPE(builder)::name)
#define RF_FOR_EACH(macro, builder, ...) __VA_OPT__(RF_EXPAND(RF_FOR_EACH_STEP(macro, builder, __VA_ARGS__)))
#define RF_FOR_EACH_STEP(macro, builder, first, ...) \
    macro(builder, first) __VA_OPT__(RF_FOR_EACH_AGAIN RF_PARENS(macro, builder, __VA_ARGS__))
#define RF_FOR_EACH_AGAIN() RF_FOR_EACH_STEP
#define RF_PARENS ()
// Enough rescans for 256 names.
#define RF_EXPAND(...) RF_EXPAND4(RF_EXPAND4(RF_EXPAND4(RF_EXPAND4(__VA_ARGS__))))
#define RF_EXPAND4(...) RF_EXPAND3(RF_EXPAND3(RF_EXPAND3(RF_EXPAND3(__VA_ARGS__))))
#define RF_EXPAND3(...) RF_EXPAND2(RF_EXPAND2(RF_EXPAND2(RF_EXPAND2(__VA_ARGS__))))
#define RF_EXPAND2(...) RF_EXPAND1(RF_EXPAND1(RF_EXPAND1(RF_EXPAND1(__VA_ARGS__))))
#define RF_EXPAND1(...) __VA_ARGS__

#define RF_COMPONENT(Type)                                    \
    [[maybe_unused]] static const bool rf_registered_##Type = \
        (::rf::TypeRegistry::instance().ensure<Type>(#Type), true);

}  // namespace rf

#include "platform/core/reflect_impl.h"
