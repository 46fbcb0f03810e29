// The console's command table and its object paths.
#include "platform/console/console_commands.h"

#include <cerrno>
#include <cstdlib>

#include "platform/core/engine.h"

namespace rf {

// Holds the table of console commands and the conversions around it: replies to text, text to
// bounded numbers, and object paths to live objects. Subsystems add their commands through
// register_console_command, and handlers call resolve_console_path to find what a line refers to.
// Bad input comes back as false or as an error Result that names the offending part.
std::string ConsoleReply::line() const {
    if (!ok) return "error: " + error;
    // Values may hold text typed at the console that is not UTF-8: answer it, never throw.
    return has_value ? "ok " + value.dump(-1, ' ', false, Json::error_handler_t::replace) : "ok";
}

bool whole_in(const std::string& text, long low, long high, long& out) {
    // strtol would read an empty string as 0 with end on the terminator, which the test below
    // would accept.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a stale ERANGE would
    // refuse a good number.
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    if (errno == ERANGE || *end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

std::map<std::string, ConsoleCommandInfo>& console_commands() {
    // Built on first use, so registrations run by static initialisers in other source files find
    // it ready whatever their order.
    static std::map<std::string, ConsoleCommandInfo> table;
    return table;
}

bool register_console_command(std::string name, std::string usage, ConsoleCommand run) {
    console_commands()[std::move(name)] = {std::move(usage), std::move(run)};
    return true;
}

Result<SceneObject*> resolve_console_path(Engine& engine, const std::string& path) {
    if (path.empty()) return bad("empty object path");
    if (path[0] != '@') {
        if (SceneObject* o = engine.find_any(path)) return o;
        return bad("no object \"" + path + "\"");
    }
    // For "@Door.targets[2]" the type name becomes "Door", the field name "targets" and the index
    // 2. Without a dot the whole text after '@' is the type name.
    std::string spec = path.substr(1), type_name = spec, field_name;
    long index = 0;
    bool indexed = false;
    if (auto dot = spec.find('.'); dot != std::string::npos) {
        type_name = spec.substr(0, dot);
        field_name = spec.substr(dot + 1);
        if (auto bracket = field_name.find('['); bracket != std::string::npos) {
            if (field_name.back() != ']' ||
                !whole_in(field_name.substr(bracket + 1, field_name.size() - bracket - 2), INT32_MIN,
                          INT32_MAX, index))
                return bad("bad index in \"" + path + "\"");
            indexed = true;
            field_name = field_name.substr(0, bracket);
        }
    }
    const TypeInfo* type = TypeRegistry::instance().find(type_name);
    if (!type) return bad("unknown component type \"" + type_name + "\"");
    Component* c = engine.find_component(*type);
    if (!c) return bad("no object carries a " + type_name);
    if (field_name.empty()) return &c->object();
    const FieldInfo* field = type->field(field_name);
    if (!field) return bad(type_name + " has no field \"" + field_name + "\"");
    if (!field->target) return bad(type_name + "." + field_name + " is not a reference");
    // A path without brackets asks for element 0. The null result is reported as an empty
    // reference, with the index only if one was typed.
    if (SceneObject* target = field->target(*c, int(indexed ? index : 0))) return target;
    return bad(type_name + "." + field_name + (indexed ? "[" + std::to_string(index) + "]" : "") +
               " is empty");
}

}  // namespace rf
