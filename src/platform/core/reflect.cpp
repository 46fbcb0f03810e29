// Registry lookups and type names.
#include "platform/core/reflect.h"

#include "platform/core/engine.h"

namespace rf {

// Checks JSON depth ahead of parsing, and holds the registry through which types and their members
// are found by name. The registry keeps two maps over the same TypeInfo objects: by_type_ owns
// them and by_name_ points to them, so add() must fill both. The depth check scans once, skipping
// strings and comments so that brackets inside them do not count.
bool json_nesting_within(std::string_view text, int max_depth) {
    int depth = 0;
    bool in_string = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (in_string) {
            // Skips the escaped character, so an escaped quote does not end the string.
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
            // With max_depth 1, "[[1]]" fails at the second bracket.
            if (++depth > max_depth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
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
    // Built on first call, so components can register during static initialization in any file
    // order.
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
    // The map is ordered, so the types come out sorted by name.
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
        // For "rf::List<rf::Item>" cut becomes 4 and stays there, since the inner "::" lies at
        // depth 1; the result is "List<rf::Item>".
        if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') cut = i + 2;
    }
    return name.substr(cut);
}

SceneObject* target_of(const Component* c) {
    return c ? &c->object() : nullptr;
}
}  // namespace detail

}  // namespace rf
