// Commands of the automation console, registered by the subsystems that own them
// (RF_CONSOLE_COMMAND in a .cpp). A command answers one line: ok, ok with a JSON value, or an error.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/codec.h"
#include "platform/core/result.h"

namespace rf {

class Engine;
class SceneObject;

struct ConsoleReply {
    bool ok = true;
    bool has_value = false;
    Json value;
    std::string error;
    static ConsoleReply done() { return {}; }
    static ConsoleReply with(Json v) { return {true, true, std::move(v), {}}; }
    static ConsoleReply fail(std::string message) { return {false, false, nullptr, std::move(message)}; }
    static ConsoleReply fail(const BadData& bad) { return fail(bad.text()); }
    // "ok", "ok <json>" or "error: <message>".
    std::string line() const;
};

// Arguments arrive split at blanks; an argument written as a JSON string arrives unquoted.
using ConsoleCommand = std::function<ConsoleReply(Engine&, const std::vector<std::string>& args)>;

struct ConsoleCommandInfo {
    std::string usage;
    ConsoleCommand run;
};
std::map<std::string, ConsoleCommandInfo>& console_commands();

// A whole number within [low, high] written in decimal; false for anything else (overflow included).
bool whole_in(const std::string& text, long low, long high, long& out);
bool register_console_command(std::string name, std::string usage, ConsoleCommand run);

// An object PATH of the console: names joined by '/' from a root; a bare name (the first object of
// that name); "@TYPE" (the first object carrying that component, active ones first, in scene order);
// "@TYPE.FIELD" or "@TYPE.FIELD[I]" (what that reference field, or element I of it, points at).
Result<SceneObject*> resolve_console_path(Engine& engine, const std::string& path);

#define RF_CONSOLE_COMMAND_NAME2(a, b) a##b
#define RF_CONSOLE_COMMAND_NAME(a, b) RF_CONSOLE_COMMAND_NAME2(a, b)
#define RF_CONSOLE_COMMAND(name, usage, fn)                                                     \
    [[maybe_unused]] static const bool RF_CONSOLE_COMMAND_NAME(rf_console_command_, __LINE__) = \
        ::rf::register_console_command(name, usage, fn);

}  // namespace rf
