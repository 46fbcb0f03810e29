// Type registry: component types with factories, fields and methods by name, and app-lifetime
// (class-level) state with its reset. Scene files, bindings, delayed calls and the console all
// resolve through it.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace rf {

using Json = nlohmann::json;

class SceneObject;
class Component;

// Resolves references written in data ("#id" in a scene file, a path in the console) and
// describes live references back.
class CodecContext {
  public:
    virtual ~CodecContext() = default;
    virtual SceneObject* resolve_object(const std::string& text, std::string& error) const = 0;
    virtual Json describe_object(const SceneObject* object) const;
    // The object whose field is being read or written, if any.
    SceneObject* self = nullptr;
};

// For values that carry no references (delayed calls, readings of plain fields): resolves nothing.
class NoReferences final : public CodecContext {
  public:
    SceneObject* resolve_object(const std::string& text, std::string& error) const override {
        error = "no object reference is expected here (\"" + text + "\")";
        return nullptr;
    }
};

// Whether JSON text (comments allowed) nests arrays and objects at most `max_depth` deep. Parsed values
// are copied and printed recursively, so deeper text is refused before it is parsed.
bool json_nesting_within(std::string_view text, int max_depth);

// Encodes and decodes one field type as JSON. Specialise it for new field types.
template <class T, class Enable = void>
struct Codec;

// Names of an enum's values, for enum fields: specialise with a list of {value, "name"}.
template <class E>
struct EnumNames;

struct FieldInfo {
    std::string name;
    std::string type_name;
    std::function<bool(Component&, const Json&, const CodecContext&, std::string& error)> set;
    std::function<Json(const Component&, const CodecContext&)> get;
    // For reference fields: the object the field (or element `index` of an array field) points at.
    std::function<SceneObject*(const Component&, int index)> target;
};

struct MethodInfo {
    std::string name;
    std::vector<std::string> argument_types;
    // args is a JSON array; the result is null for methods without one.
    std::function<bool(Component&, const Json& args, const CodecContext&, Json& result, std::string& error)>
        invoke;
    // Whether the arguments would decode, without calling.
    std::function<bool(const Json& args, const CodecContext&, std::string& error)> check;
};

struct StaticInfo {
    std::string name;
    std::string type_name;
    std::function<Json(const CodecContext&)> get;
    std::function<bool(const Json&, const CodecContext&, std::string& error)> set;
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

    template <class M>
    TypeBuilder& field(std::string name, M T::*member);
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
    Json args = Json::array();
};
// Calls the method on the first component of the target that has it. False (and a logged line)
// when the target is gone or nothing there has the method.
bool invoke(const Binding& binding);
bool invoke(const std::vector<Binding>& bindings);

// Calls a method by name on a component with JSON arguments.
bool invoke_method(Component& component, std::string_view method, const Json& args, Json* result,
                   std::string& error);

template <class T>
const TypeInfo& type_of() {
    return TypeRegistry::instance().ensure<T>();
}

#define RF_COMPONENT(Type)                                    \
    [[maybe_unused]] static const bool rf_registered_##Type = \
        (::rf::TypeRegistry::instance().ensure<Type>(#Type), true);

}  // namespace rf

#include "platform/core/reflect_impl.h"
