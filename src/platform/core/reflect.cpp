// Registry lookups, the shared codec helpers and method bindings.
#include "platform/core/reflect.h"

#include <cmath>
#include <limits>

#include "platform/core/engine.h"

namespace rf {

bool json_nesting_within(std::string_view text, int max_depth) {
    int depth = 0;
    bool in_string = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"')
            in_string = true;
        else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 1;
        } else if (c == '[' || c == '{') {
            if (++depth > max_depth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

Json CodecContext::describe_object(const SceneObject* object) const {
    return object ? Json(object->path()) : Json(nullptr);
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}
const MethodInfo* TypeInfo::method(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}
const StaticInfo* TypeInfo::static_field(std::string_view n) const {
    for (auto& s : statics)
        if (s.name == n) return &s;
    return nullptr;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : by_name_) out.push_back(info);
    return out;
}

TypeInfo& TypeRegistry::add(std::unique_ptr<TypeInfo> info) {
    TypeInfo* raw = info.get();
    by_name_[raw->name] = raw;
    by_type_[raw->cpp_type] = std::move(info);
    return *raw;
}

void TypeRegistry::reset_app_state() {
    for (auto& reset : resets_) reset();
}

namespace detail {
std::string registry_name(const std::type_info& type) {
    std::string name = demangle(type);
    // Strip namespaces but keep template arguments intact.
    size_t depth = 0, cut = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        if (name[i] == '>') --depth;
        if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') cut = i + 2;
    }
    return name.substr(cut);
}

bool decode_floats(const Json& j, float* out, size_t n, std::string& error) {
    if (!j.is_array() || j.size() != n) {
        error = "expected an array of " + std::to_string(n) + " numbers";
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        float ignored = 0;
        if (!j[i].is_number()) {
            error = "expected an array of " + std::to_string(n) + " numbers";
            return false;
        }
        if (!finite_float(j[i], ignored)) {
            error = "[" + std::to_string(i) + "]: number out of range";
            return false;
        }
    }
    for (size_t i = 0; i < n; ++i) finite_float(j[i], out[i]);
    return true;
}

bool finite_float(const Json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!(std::fabs(d) <= double(std::numeric_limits<float>::max()))) return false;
    out = float(d);
    return true;
}

bool whole_number(const Json& j, int64_t& out) {
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) return false;
        out = int64_t(j.get<uint64_t>());
        return true;
    }
    if (!j.is_number_integer()) return false;
    out = j.get<int64_t>();
    return true;
}

Json encode_floats(const float* in, size_t n) {
    Json out = Json::array();
    for (size_t i = 0; i < n; ++i) out.push_back(in[i]);
    return out;
}

SceneObject* target_of(const Component* c) {
    return c ? &c->object() : nullptr;
}
}  // namespace detail

namespace {
// References in arguments and bindings made at run time: paths of live objects.
class RuntimeContext final : public CodecContext {
  public:
    SceneObject* resolve_object(const std::string& text, std::string& error) const override {
        Engine* engine = Engine::current_or_null();
        SceneObject* o = engine ? engine->find_any(text) : nullptr;
        if (!o) error = "no object \"" + text + "\"";
        return o;
    }
};

const MethodInfo* method_on(const SceneObject& target, std::string_view name, Component** owner) {
    for (auto& c : target.components())
        if (const MethodInfo* m = c->type().method(name)) {
            *owner = c.get();
            return m;
        }
    return nullptr;
}
}  // namespace

bool Codec<Binding>::decode(const Json& j, Binding& v, const CodecContext& ctx, std::string& e) {
    if (!j.is_object())
        return e = "expected {\"target\": \"#id\", \"call\": \"method\", \"args\": [...]}", false;
    for (auto& [key, value] : j.items())
        if (key != "target" && key != "call" && key != "args")
            return e = "unknown key \"" + key + "\"", false;
    Binding b;
    SceneObject* target = ctx.self;
    if (j.contains("target")) {
        if (!j["target"].is_string()) return e = "\"target\" must be a reference \"#id\"", false;
        target = ctx.resolve_object(j["target"].get<std::string>(), e);
        if (!target) return false;
    }
    if (!target) return e = "a binding needs a \"target\"", false;
    if (!j.contains("call") || !j["call"].is_string())
        return e = "a binding needs \"call\": a method name", false;
    b.method = j["call"].get<std::string>();
    b.args = j.value("args", Json::array());
    if (!b.args.is_array()) return e = "\"args\" must be an array", false;
    Component* owner = nullptr;
    const MethodInfo* m = method_on(*target, b.method, &owner);
    if (!m) return e = "no component of \"" + target->path() + "\" has a method \"" + b.method + "\"", false;
    if (!m->check(b.args, ctx, e)) return e = b.method + ": " + e, false;
    b.target = target;
    v = std::move(b);
    return true;
}

Json Codec<Binding>::encode(const Binding& v, const CodecContext& ctx) {
    return Json{{"target", ctx.describe_object(v.target.get())}, {"call", v.method}, {"args", v.args}};
}

bool invoke_method(Component& component, std::string_view method, const Json& args, Json* result,
                   std::string& error) {
    const MethodInfo* m = component.type().method(method);
    if (!m) {
        error = component.type().name + " has no method \"" + std::string(method) + "\"";
        return false;
    }
    static const RuntimeContext context;
    Json out;
    try {
        if (!m->invoke(component, args, context, out, error)) return false;
    } catch (const std::exception& ex) {
        component.engine().report_failure(&component, component.type().name + "." + std::string(method),
                                          ex.what());
        error = ex.what();
        return false;
    }
    if (result) *result = std::move(out);
    return true;
}

bool invoke(const Binding& binding) {
    SceneObject* target = binding.target.get();
    if (!target) {
        log_warning(str("bindings: the target of \"", binding.method, "\" is gone"));
        return false;
    }
    Component* owner = nullptr;
    if (!method_on(*target, binding.method, &owner)) {
        log_warning(str("bindings: no component of \"", target->path(), "\" has \"", binding.method, "\""));
        return false;
    }
    std::string error;
    if (!invoke_method(*owner, binding.method, binding.args, nullptr, error)) {
        log_warning(str("bindings: ", binding.method, " on \"", target->path(), "\": ", error));
        return false;
    }
    return true;
}

bool invoke(const std::vector<Binding>& bindings) {
    bool all = true;
    for (const Binding& b : bindings) all = invoke(b) && all;
    return all;
}

}  // namespace rf
