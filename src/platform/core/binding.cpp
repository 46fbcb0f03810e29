// Method calls by name: bindings written in data and calls from code, the console and timers.
#include "platform/core/codec.h"
#include "platform/core/engine.h"

namespace rf {

namespace {
// References in arguments and bindings made at run time: paths of live objects.
class RuntimeContext final : public CodecContext {
  public:
    // Looks in the engine that is current at the moment of the call. With no engine the answer is
    // the same error as for an unknown name.
    Result<SceneObject*> resolve_object(const std::string& text) const override {
        Engine* engine = Engine::current_or_null();
        SceneObject* o = engine ? engine->find_any(text) : nullptr;
        if (!o) return bad("no object \"" + text + "\"");
        return o;
    }
};

// Components are searched in their order on the object and the first whose type has the method
// wins, so a later component with a method of the same name is not reached. The owner is written
// only on success.
const MethodInfo* method_on(const SceneObject& target, std::string_view name, Component** owner) {
    for (auto& c : target.components())
        if (const MethodInfo* m = c->type().method(name)) {
            *owner = c.get();
            return m;
        }
    return nullptr;
}

// Everything is gathered in a local Binding and moved to v at the end, so a failed decode leaves v
// as it was.
Result<void> decode_binding(const Json& j, Binding& v, const CodecContext& ctx) {
    if (!j.is_object()) return bad("expected {\"target\": \"#id\", \"call\": \"method\", \"args\": [...]}");
    // Refusing unknown keys turns a misspelt "arg" into an error instead of a call with no
    // arguments.
    for (auto& [key, value] : j.items())
        if (key != "target" && key != "call" && key != "args") return bad("unknown key \"" + key + "\"");
    // Without a "target" key the binding acts on the object being decoded, if the context has one.
    SceneObject* target = ctx.self;
    if (j.contains("target")) {
        if (!j["target"].is_string()) return bad("\"target\" must be a reference \"#id\"");
        Result<SceneObject*> found = ctx.resolve_object(j["target"].get<std::string>());
        if (!found) return found.take_error();
        target = *found;
    }
    if (!target) return bad("a binding needs a \"target\"");
    if (!j.contains("call") || !j["call"].is_string()) return bad("a binding needs \"call\": a method name");
    Binding b;
    b.method = j["call"].get<std::string>();
    auto args = std::make_shared<const Json>(j.value("args", Json::array()));
    if (!args->is_array()) return bad("\"args\" must be an array");
    Component* owner = nullptr;
    const MethodInfo* m = method_on(*target, b.method, &owner);
    if (!m) return bad("no component of \"" + target->path() + "\" has a method \"" + b.method + "\"");
    // Checks the arguments while the data is being read, so a wrong count or type is reported
    // there and not at the first call.
    if (auto r = m->check(*args, ctx); !r) return bad(b.method + ": " + r.error().message);
    b.args = std::move(args);
    // Only the object and the method name are kept. The component found above is dropped, and
    // invoke searches for it again on each call.
    b.target = target;
    v = std::move(b);
    return {};
}

Json encode_binding(const Binding& v, const CodecContext& ctx) {
    return Json{
        {"target", ctx.describe_object(v.target.get())}, {"call", v.method}, {"args", binding_args(v)}};
}
}  // namespace

RF_DEFINE_CODEC(Binding, "binding", decode_binding, encode_binding)

const Json& binding_args(const Binding& b) {
    // Stands in for a binding with no argument list. It is static because the function returns a
    // reference.
    static const Json none = Json::array();
    return b.args ? *b.args : none;
}

// A method that returns an error just passes it on. One that throws a std::exception is also
// reported to the engine under "Type.method", then turned into an error, so the exception does not
// reach the caller.
Result<Json> invoke_method(Component& component, std::string_view method, const Json& args) {
    const MethodInfo* m = component.type().method(method);
    if (!m) return bad(component.type().name + " has no method \"" + std::string(method) + "\"");
    static const RuntimeContext context;
    Json out;
    try {
        if (auto r = m->invoke(component, args, context, out); !r) return r.take_error();
    } catch (const std::exception& ex) {
        component.engine().report_failure(&component, component.type().name + "." + std::string(method),
                                          ex.what());
        return bad(ex.what());
    }
    return out;
}

// Skips the name lookup and discards the method's result. Unlike invoke_method it has no try
// block, so an exception from the method reaches the caller.
Result<void> call_without_arguments(Component& component, const MethodInfo& method) {
    static const NoReferences context;
    static const Json none = Json::array();
    Json result;
    return method.invoke(component, none, context, result);
}

bool invoke(const Binding& binding) {
    SceneObject* target = binding.target.get();
    if (!target) {
        log_warning(str("bindings: the target of \"", binding.method, "\" is gone"));
        return false;
    }
    Component* owner = nullptr;
    // Looked up again because the object's components may have changed since the binding was
    // decoded.
    if (!method_on(*target, binding.method, &owner)) {
        log_warning(str("bindings: no component of \"", target->path(), "\" has \"", binding.method, "\""));
        return false;
    }
    if (auto r = invoke_method(*owner, binding.method, binding_args(binding)); !r) {
        log_warning(str("bindings: ", binding.method, " on \"", target->path(), "\": ", r.error().message));
        return false;
    }
    return true;
}

bool invoke(const std::vector<Binding>& bindings) {
    bool all = true;
    // The call stands before "&& all" on purpose: the other way round, the first failure would
    // short-circuit and skip every later binding.
    for (const Binding& b : bindings) all = invoke(b) && all;
    return all;
}

}  // namespace rf
