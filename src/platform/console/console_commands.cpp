// The console's command table and its object paths.
#include "platform/console/console_commands.h"

#include <cerrno>
#include <cstdlib>

#include "platform/core/engine.h"

namespace rf {

std::string ConsoleReply::line() const {
    if (!ok) return "error: " + error;
    // Values may hold text typed at the console that is not UTF-8: answer it, never throw.
    return has_value ? "ok " + value.dump(-1, ' ', false, Json::error_handler_t::replace) : "ok";
}

bool whole_in(const std::string& text, long low, long high, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    if (errno == ERANGE || *end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

std::map<std::string, ConsoleCommandInfo>& console_commands() {
    static std::map<std::string, ConsoleCommandInfo> table;
    return table;
}

bool register_console_command(std::string name, std::string usage, ConsoleCommand run) {
    console_commands()[std::move(name)] = {std::move(usage), std::move(run)};
    return true;
}

SceneObject* resolve_console_path(Engine& engine, const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "empty object path";
        return nullptr;
    }
    if (path[0] != '@') {
        SceneObject* o = engine.find_any(path);
        if (!o) error = "no object \"" + path + "\"";
        return o;
    }
    std::string spec = path.substr(1), type_name = spec, field_name;
    int index = 0;
    bool indexed = false;
    if (auto dot = spec.find('.'); dot != std::string::npos) {
        type_name = spec.substr(0, dot);
        field_name = spec.substr(dot + 1);
        if (auto bracket = field_name.find('['); bracket != std::string::npos) {
            if (field_name.back() != ']') {
                error = "bad index in \"" + path + "\"";
                return nullptr;
            }
            try {
                index = std::stoi(field_name.substr(bracket + 1, field_name.size() - bracket - 2));
            } catch (const std::exception&) {
                error = "bad index in \"" + path + "\"";
                return nullptr;
            }
            indexed = true;
            field_name = field_name.substr(0, bracket);
        }
    }
    const TypeInfo* type = TypeRegistry::instance().find(type_name);
    if (!type) {
        error = "unknown component type \"" + type_name + "\"";
        return nullptr;
    }
    Component* c = engine.find_component(*type);
    if (!c) {
        error = "no object carries a " + type_name;
        return nullptr;
    }
    if (field_name.empty()) return &c->object();
    const FieldInfo* field = type->field(field_name);
    if (!field) {
        error = type_name + " has no field \"" + field_name + "\"";
        return nullptr;
    }
    if (!field->target) {
        error = type_name + "." + field_name + " is not a reference";
        return nullptr;
    }
    SceneObject* target = field->target(*c, indexed ? index : 0);
    if (!target)
        error =
            type_name + "." + field_name + (indexed ? "[" + std::to_string(index) + "]" : "") + " is empty";
    return target;
}

}  // namespace rf
