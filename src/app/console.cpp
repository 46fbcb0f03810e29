// The console's own commands: app start, frames, object state, input, time and the log.
#include "app/console.h"

#include <cmath>
#include <functional>
#include <map>

#include "frontend/scene_entry.h"
#include "platform/console/console_commands.h"
#include "platform/core/codec.h"
#include "platform/core/engine.h"
#include "platform/scene/scenes.h"
#include "platform/services/input.h"

namespace rf {
namespace {
using Args = std::vector<std::string>;

// References in console values are object paths.
class PathContext final : public CodecContext {
  public:
    explicit PathContext(Engine& e) : engine_(e) {}
    // A reference inside a value goes through the same resolver as the PATH argument of a command,
    // so both are written the same way.
    Result<SceneObject*> resolve_object(const std::string& text) const override {
        return resolve_console_path(engine_, text);
    }

  private:
    Engine& engine_;
};

// Bounds on what one command may ask for: an hour of game time, a frame of at most a second, and
// pointer positions that stay finite when they reach the game.
constexpr int k_max_json_depth = 64;
// An hour holds only at the default step: 216000 frames of 1/60 s make 3600 s, while the same
// count with the largest DT passes 216000 s in all to step_frame.
constexpr long k_max_frames = 60L * 3600;
constexpr double k_max_frame_seconds = 1;
constexpr double k_max_seconds = 3600;
constexpr double k_max_position = 1e5;
constexpr double k_max_acceleration = 1e3;
constexpr long k_max_finger = 1000;

BadData too_deep() {
    return bad("JSON value nested deeper than " + std::to_string(k_max_json_depth) + " levels");
}

Result<Json> parse_json(const std::string& text) {
    // Parsed values are copied recursively: refuse deep nesting before parsing.
    if (!json_nesting_within(text, k_max_json_depth)) return too_deep();
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // and becomes an error Result instead of a throw that would end the console.
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded()) return bad("bad JSON value: " + text);
    return value;
}

// A word as a JSON value: numbers, true/false, arrays and objects parse; a quoted word is a string.
Json word_value(const std::string& word, bool quoted) {
    // Quoting decides the type: "5" in quotes stays the string 5, while a bare 5 goes on to the
    // parser and becomes a number.
    if (quoted) return word;
    Result<Json> value = parse_json(word);
    // Text that is not JSON falls back to a string, so a plain word such as Player needs no
    // quotes. A typing slip in a number therefore arrives as a string too, and is left for the
    // receiving field to refuse.
    return value ? std::move(value).value() : Json(word);
}

bool number(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The empty check is needed because strtod on "" stops at the terminator, just as a full match
    // does. The end test refuses "12px" and isfinite refuses "inf" and "nan", which strtod
    // accepts. `out` is written even on failure, so callers must test the result first.
    return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

// A number within [low, high].
bool number_in(const std::string& s, double low, double high, double& out) {
    return number(s, out) && out >= low && out <= high;
}

// Cuts at the first dot only: "A.b.c" gives "A" and "b.c". Without a dot the second part is empty,
// which get and set report as a missing field.
std::pair<std::string, std::string> split_member(const std::string& s) {
    auto dot = s.find('.');
    if (dot == std::string::npos) return {s, ""};
    return {s.substr(0, dot), s.substr(dot + 1)};
}

Result<Component*> component_on(SceneObject& o, const std::string& type_name) {
    const TypeInfo* type = TypeRegistry::instance().find(type_name);
    if (!type) return bad("unknown component type \"" + type_name + "\"");
    if (Component* c = o.component_of_type(*type)) return c;
    return bad("\"" + o.path() + "\" has no " + type_name);
}

// Quit is tested before each step, so a game that quits midway ends the run early, and the command
// that asked for the frames still answers ok.
void run_frames(Engine& engine, long n, double dt) {
    for (long i = 0; i < n && !engine.quit_requested(); ++i) engine.step_frame(dt);
}
}  // namespace

Console::Console(Engine& engine) : engine_(engine) {}

// Reads one word per pass of the outer loop. A word that starts with a quote is decoded as a JSON
// string at once; any other runs to a blank or '#' outside brackets and strings. For example, set
// /a T.f [1, 2] # note gives the four words set, /a, T.f and [1, 2].
Result<Console::Words> Console::split(const std::string& line) {
    std::vector<std::string> words;
    std::vector<bool> quoted;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        // Also ends the line after a word that touches the '#': for go#note the inner loop stops
        // at the '#', stores go, and the next pass arrives here.
        if (c == '#') break;
        size_t start = i;
        if (c == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') i += line[i] == '\\' ? 2 : 1;
            // A backslash skips two characters, so an escaped quote does not close the string.
            // With a backslash at the very end `i` lands one past the size, hence >= and not ==.
            if (i >= line.size()) return bad("unterminated string");
            ++i;
            // The piece keeps both of its quotes, so the JSON parser handles the escapes and the
            // result is certain to be a string when it is read below. Text right after the closing
            // quote starts a new word: "a"b gives two.
            Result<Json> s = parse_json(line.substr(start, i - start));
            if (!s) return s.take_error();
            words.push_back(s->get<std::string>());
            quoted.push_back(true);
            continue;
        }
        // Brackets count only outside strings, so the ']' in ["a]", 2] does not close the array
        // and the blank after the comma does not split the word.
        int depth = 0;
        bool in_string = false;
        while (i < line.size()) {
            char d = line[i];
            if (in_string) {
                if (d == '\\')
                    ++i;
                else if (d == '"')
                    in_string = false;
            } else if (d == '"') {
                in_string = true;
            } else if (d == '[' || d == '{') {
                // Refusing here matters because word_value turns a failed parse into a plain
                // string; a value nested too deep would otherwise reach the command as text
                // instead of an error.
                if (++depth > k_max_json_depth) return too_deep();
            } else if (d == ']' || d == '}') {
                --depth;
            } else if (depth <= 0 && (d == ' ' || d == '\t' || d == '\r' || d == '#')) {
                break;
            }
            ++i;
        }
        // Reaching the end of the line inside a bracket or string is an error. The check also
        // comes before substr because an escape at the end of the line can leave `i` beyond the
        // last character.
        if (depth > 0 || in_string) return bad("unterminated JSON value");
        words.push_back(line.substr(start, i - start));
        quoted.push_back(false);
    }
    return Words{std::move(words), std::move(quoted)};
}

// Splits the line, then tries the built-in commands in turn; each checks its argument count, then
// its values, and only then acts, so a refused command changes nothing in the engine. The lambdas
// share `error`: a helper that fails stores the reason there and the command returns fail(). A
// name that matches no branch goes to the table of registered commands.
std::string Console::execute(const std::string& line) {
    Result<Words> split_line = split(line);
    if (!split_line) return ConsoleReply::fail(split_line.error()).line();
    const Args& words = split_line->words;
    const std::vector<bool>& quoted = split_line->quoted;
    // Blank and comment lines leave here, before words[0] is read.
    if (words.empty()) return "";
    std::string error;
    const std::string command = words[0];
    Args args(words.begin() + 1, words.end());
    // Kept in step with `args`: args[i] and args_quoted[i] both describe word i + 1 of the line,
    // which is how set and call know whether a value was quoted.
    std::vector<bool> args_quoted(quoted.begin() + 1, quoted.end());
    PathContext paths(engine_);
    // Writes the message itself when the count is wrong. For boot, which takes 0 or 1, three
    // arguments give "boot: expects 0 to 1 argument(s)".
    auto arity = [&](size_t min, size_t max) {
        if (args.size() >= min && args.size() <= max) return true;
        error = command + ": expects " +
                (min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max)) +
                " argument(s)";
        return false;
    };
    // The object at a path, or null with the reason in `error`.
    auto object = [&](const std::string& path) -> SceneObject* {
        Result<SceneObject*> found = resolve_console_path(engine_, path);
        if (!found) error = found.error().text();
        return found ? *found : nullptr;
    };
    auto component = [&](SceneObject& o, const std::string& type_name) -> Component* {
        Result<Component*> found = component_on(o, type_name);
        if (!found) error = found.error().text();
        return found ? *found : nullptr;
    };
    // Reads `error` at the moment it is called, so it is of use only after arity, object or
    // component has returned a failure.
    auto fail = [&] { return ConsoleReply::fail(error).line(); };

    if (command == "boot") {
        if (!arity(0, 1)) return fail();
        long index = 0;
        // Without an argument `index` keeps its 0, so a bare boot starts the first scene of the
        // build table.
        if (!args.empty() && !whole_in(args[0], 0, INT32_MAX, index))
            return "error: boot: expected a build index from 0 to " + std::to_string(INT32_MAX);
        engine_.reset_app();
        enter_scene_from_menu(int(index));
        if (!engine_.service<Scenes>().load_now(int(index)))
            return "error: boot: scene " + std::to_string(index) + " did not start";
        // One frame runs before the answer, so the next command sees the scene after a first step
        // and not just loaded.
        engine_.step_frame(1.0 / 60);
        return "ok";
    }
    if (command == "frames") {
        long n = 0;
        double dt = 1.0 / 60;
        if (!arity(1, 2)) return fail();
        // Without DT the step stays at 1/60 s, so frames 120 advances two seconds. A DT of 0 is
        // accepted and still steps the frames.
        if (!whole_in(args[0], 0, k_max_frames, n) ||
            (args.size() == 2 && !number_in(args[1], 0, k_max_frame_seconds, dt)))
            return "error: frames: expected N [DT], N from 0 to " + std::to_string(k_max_frames) +
                   ", DT from 0 to " + std::to_string(long(k_max_frame_seconds)) + " s";
        run_frames(engine_, n, dt);
        return "ok";
    }
    if (command == "seconds") {
        double s = 0;
        if (!arity(1, 1)) return fail();
        if (!number_in(args[0], 0, k_max_seconds, s))
            return "error: seconds: expected S from 0 to " + std::to_string(long(k_max_seconds));
        // Rounds to the nearest whole frame: 0.5 s is 30 frames, 0.01 s is 0.6 and becomes one
        // frame, 0.005 s is 0.3 and steps none. The largest S gives 216000 frames, the same bound
        // as the frames command.
        run_frames(engine_, std::lround(s * 60), 1.0 / 60);
        return "ok";
    }
    if (command == "wait-scene") {
        long n = 0;
        // Seconds of game time, not of waiting: the loop below turns them into frames, so the
        // default 30 allows 1800 steps however fast they run.
        double limit = 30;
        if (!arity(1, 2)) return fail();
        if (!whole_in(args[0], -1, INT32_MAX, n) ||
            (args.size() == 2 && !number_in(args[1], 0, k_max_seconds, limit)))
            return "error: wait-scene: expected N [S], S from 0 to " + std::to_string(long(k_max_seconds));
        Scenes& scenes = engine_.service<Scenes>();
        for (long f = 0;
             scenes.current_build_index() != n && f < std::lround(limit * 60) && !engine_.quit_requested();
             ++f)
            engine_.step_frame(1.0 / 60);
        // The outcome is judged by the current scene and not by why the loop ended, so running out
        // of frames and a quit give the same error. If scene N is already current, no frame is
        // stepped at all.
        if (scenes.current_build_index() != n)
            return "error: wait-scene: scene " + std::to_string(n) + " not reached (current " +
                   std::to_string(scenes.current_build_index()) + ")";
        return "ok";
    }
    if (command == "scene") {
        if (!arity(0, 0)) return fail();
        return ConsoleReply::with(engine_.service<Scenes>().current_build_index()).line();
    }
    if (command == "exists" || command == "active") {
        if (!arity(1, 1)) return fail();
        SceneObject* o = object(args[0]);
        // A missing object is normally an answer, not an error, so that scripts can ask about it.
        // The exception is an '@' path whose component type is unknown: answering false would hide
        // a misspelt type name. The test relies on the wording of the resolver's message.
        bool bad_path = !o && args[0][0] == '@' && error.find("unknown component type") != std::string::npos;
        if (bad_path) return fail();
        if (command == "exists") return ConsoleReply::with(o != nullptr).line();
        // Unlike exists, active has no answer for an object that was not found, so the resolver's
        // reason is returned.
        if (!o) return fail();
        return ConsoleReply::with(o->active_in_hierarchy()).line();
    }
    if (command == "get" || command == "set") {
        if (!arity(command == "get" ? 2 : 3, command == "get" ? 2 : 3)) return fail();
        SceneObject* o = object(args[0]);
        if (!o) return fail();
        auto [type, field] = split_member(args[1]);
        if (field.empty()) return "error: " + command + ": expected TYPE.FIELD";
        Json value;
        if (command == "set") value = word_value(args[2], args_quoted[2]);
        Transform& t = o->transform();
        // Maps TYPE.FIELD to a getter and a setter for members handled here and not through the
        // field tables. It is rebuilt for each get or set because the lambdas hold references to
        // this command's object, transform and `error`; they must not outlive the call.
        std::map<std::string, std::pair<std::function<Json()>, std::function<bool(const Json&)>>> builtins;
        auto vec3_member = [&](std::function<Vec3()> get, std::function<void(Vec3)> set) {
            // The accessors are captured by value because they are parameters of vec3_member, gone
            // by the time the pair is used.
            return std::make_pair(std::function<Json()>([get] {
                                      return Json::array({get().x, get().y, get().z});
                                  }),
                                  std::function<bool(const Json&)>([set, &error](const Json& j) {
                                      static const NoReferences none;
                                      Vec3 v;
                                      // A value that does not decode puts its message in `error`
                                      // and returns before the setter runs, so the transform keeps
                                      // its old vector. The comma expression assigns first and
                                      // then yields false.
                                      if (auto r = decode(j, v, none); !r)
                                          return error = r.error().message, false;
                                      set(v);
                                      return true;
                                  }));
        };
        builtins["Transform.position"] =
            vec3_member([&] { return t.position(); }, [&](Vec3 v) { t.set_position(v); });
        builtins["Transform.euler"] = vec3_member([&] { return t.euler(); }, [&](Vec3 v) { t.set_euler(v); });
        builtins["Transform.local_position"] =
            vec3_member([&] { return t.local_position(); }, [&](Vec3 v) { t.set_local_position(v); });
        builtins["Transform.local_euler"] =
            vec3_member([&] { return t.local_euler(); }, [&](Vec3 v) { t.set_local_euler(v); });
        // Reads and writes the object's own flag, whereas the active command answers
        // active_in_hierarchy; a script that sets one should not expect the other to mirror it.
        builtins["SceneObject.active"] = {[&] { return Json(o->active_self()); },
                                          [&](const Json& j) {
                                              if (!j.is_boolean())
                                                  return error = "expected true or false", false;
                                              o->set_active(j.get<bool>());
                                              return true;
                                          }};
        builtins["SceneObject.tag"] = {[&] { return Json(o->tag()); },
                                       [&](const Json& j) {
                                           // A bare word that parses as something else is refused:
                                           // setting a tag to 12 or true needs quotes, while a tag
                                           // such as Player does not.
                                           if (!j.is_string()) return error = "expected a string", false;
                                           o->set_tag(j.get<std::string>());
                                           return true;
                                       }};
        builtins["SceneObject.name"] = {[&] { return Json(o->name()); },
                                        [&](const Json& j) {
                                            if (!j.is_string()) return error = "expected a string", false;
                                            o->set_name(j.get<std::string>());
                                            return true;
                                        }};
        // The built-in members are tried first, by exact name, so they win over a component field
        // of the same name. Anything else, including other members of the same type, goes on to
        // the component lookup below.
        if (auto it = builtins.find(args[1]); it != builtins.end()) {
            if (command == "get") return ConsoleReply::with(it->second.first()).line();
            return it->second.second(value) ? "ok" : "error: set " + args[1] + ": " + error;
        }
        Component* c = component(*o, type);
        if (!c) return fail();
        const FieldInfo* f = c->type().field(field);
        if (!f) return "error: " + type + " has no field \"" + field + "\"";
        // Gives the codec the object that owns the component, and must come before both the read
        // and the write. The static commands use the same context without an owner, since their
        // fields belong to a type.
        paths.self = o;
        if (command == "get") return ConsoleReply::with(f->get(*c, paths)).line();
        if (auto r = f->set(*c, value, paths); !r) return "error: set " + args[1] + ": " + r.error().message;
        return "ok";
    }
    if (command == "static" || command == "static-set") {
        if (!arity(command == "static" ? 1 : 2, command == "static" ? 1 : 2)) return fail();
        // Takes TYPE.FIELD alone: a class-level field is found through the type registry, so no
        // object has to exist in the scene.
        auto [type_name, name] = split_member(args[0]);
        const TypeInfo* type = TypeRegistry::instance().find(type_name);
        if (!type) return "error: unknown component type \"" + type_name + "\"";
        const StaticInfo* s = type->static_field(name);
        if (!s) return "error: " + type_name + " has no class-level field \"" + name + "\"";
        if (command == "static") return ConsoleReply::with(s->get(paths)).line();
        if (auto r = s->set(word_value(args[1], args_quoted[1]), paths); !r)
            return "error: static-set " + args[0] + ": " + r.error().message;
        return "ok";
    }
    if (command == "call") {
        if (args.size() < 2) return "error: call: expects PATH TYPE.METHOD [ARGS]";
        SceneObject* o = object(args[0]);
        if (!o) return fail();
        auto [type, method] = split_member(args[1]);
        Component* c = component(*o, type);
        if (!c) return fail();
        Json call_args = Json::array();
        // Each remaining word becomes one JSON argument in order, with its own quoted flag: 3 "4"
        // [5] passes the number 3, the string 4 and an array.
        for (size_t i = 2; i < args.size(); ++i) call_args.push_back(word_value(args[i], args_quoted[i]));
        Result<Json> result = invoke_method(*c, method, call_args);
        if (!result) return "error: call " + args[1] + ": " + result.error().message;
        // A null result answers a bare ok, so a script cannot tell a method that returned null
        // from one that had nothing to return.
        return result->is_null() ? "ok" : ConsoleReply::with(*result).line();
    }
    // A pointer position: finite, and not absurdly far off the screen.
    auto position = [&](const std::string& sx, const std::string& sy, double& x, double& y) {
        // The message is left without a command name because touch, mouse and mouse-move each put
        // their own in front.
        if (number_in(sx, -k_max_position, k_max_position, x) &&
            number_in(sy, -k_max_position, k_max_position, y))
            return true;
        error = "X and Y must be numbers from -" + std::to_string(long(k_max_position)) + " to " +
                std::to_string(long(k_max_position));
        return false;
    };
    Input& input = engine_.service<Input>();
    if (command == "touch") {
        long finger = 0;
        double x = 0, y = 0;
        static const std::map<std::string, TouchPhase> phases = {{"began", TouchPhase::began},
                                                                 {"moved", TouchPhase::moved},
                                                                 {"stationary", TouchPhase::stationary},
                                                                 {"ended", TouchPhase::ended},
                                                                 {"cancelled", TouchPhase::cancelled}};
        if (!arity(4, 4)) return fail();
        // The phase name is checked here, which is why phases.at below cannot throw.
        if (!whole_in(args[0], 0, k_max_finger, finger) || !phases.count(args[1]))
            return "error: touch: expected FINGER began|moved|stationary|ended|cancelled X Y";
        if (!position(args[2], args[3], x, y)) return "error: touch: " + error;
        input.touch(int(finger), phases.at(args[1]), {float(x), float(y)});
        return "ok";
    }
    if (command == "mouse") {
        long button = 0;
        double x = 0, y = 0;
        if (!arity(4, 4)) return fail();
        if (!whole_in(args[0], 0, 15, button) || (args[1] != "down" && args[1] != "up"))
            return "error: mouse: expected BUTTON down|up X Y";
        if (!position(args[2], args[3], x, y)) return "error: mouse: " + error;
        input.mouse_button(int(button), args[1] == "down", {float(x), float(y)});
        return "ok";
    }
    if (command == "mouse-move") {
        double x = 0, y = 0;
        if (!arity(2, 2)) return fail();
        if (!position(args[0], args[1], x, y)) return "error: mouse-move: " + error;
        input.mouse_move({float(x), float(y)});
        return "ok";
    }
    if (command == "key") {
        // One test covers two failures. A wrong count makes arity fill `error`, so fail() reports
        // it; a word other than down or up leaves `error` empty, and the usage message is returned
        // instead.
        if (!arity(2, 2) || (args[1] != "down" && args[1] != "up"))
            return error.empty() ? "error: key: expected NAME down|up" : fail();
        input.key(args[0], args[1] == "down");
        return "ok";
    }
    if (command == "accel") {
        double x = 0, y = 0, z = 0;
        const double a = k_max_acceleration;
        if (!arity(3, 3)) return fail();
        // The three axes are checked before anything is sent, so a bad Z does not leave the game
        // with a half-updated acceleration.
        if (!number_in(args[0], -a, a, x) || !number_in(args[1], -a, a, y) || !number_in(args[2], -a, a, z))
            return "error: accel: expected X Y Z from -" + std::to_string(long(a)) + " to " +
                   std::to_string(long(a));
        input.acceleration({float(x), float(y), float(z)});
        return "ok";
    }
    if (command == "time") {
        if (!arity(0, 0)) return fail();
        Clock& c = engine_.clock();
        return ConsoleReply::with(Json{{"time", c.time()},
                                       {"real", c.realtime_since_startup()},
                                       {"scale", c.time_scale()},
                                       {"frame", c.frame_count()}})
            .line();
    }
    if (command == "log") {
        if (!arity(0, 0)) return fail();
        // The lines go into one JSON array, since a command must answer on a single line however
        // much was logged.
        Json lines = Json::array();
        for (const LogLine& l : log_.take()) lines.push_back(l.text);
        return ConsoleReply::with(lines).line();
    }
    if (command == "quit") {
        // Only sets the flag: run() still writes the ok for this line and then stops reading.
        quit_ = true;
        return "ok";
    }
    auto& table = console_commands();
    // Looked up last, so a registered command cannot replace one handled above. The handler gets
    // the words without their quoted flags and cannot tell "5" from 5.
    if (auto it = table.find(command); it != table.end()) return it->second.run(engine_, args).line();
    return "error: unknown command \"" + command + "\"";
}

int Console::run(std::istream& in, std::ostream& out) {
    int code = 0;
    std::string line;
    // The flag is tested before getline, so input after quit stays unread in the stream.
    while (!quit_ && std::getline(in, line)) {
        std::string answer = execute(line);
        if (answer.empty()) continue;
        // One error fixes the exit code at 1, but the script carries on with the next line and
        // later successes do not clear it.
        if (answer.rfind("error: ", 0) == 0) code = 1;
        // Flushed after each answer so that a program driving the console through a pipe can read
        // the reply before it sends the next command.
        out << answer << '\n' << std::flush;
    }
    return code;
}

}  // namespace rf
