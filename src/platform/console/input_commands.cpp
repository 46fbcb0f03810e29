// Console commands for input beyond pointers and keys: the window's focus and a game pad.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "platform/console/console_commands.h"
#include "platform/core/engine.h"
#include "platform/services/input.h"

namespace rf {
namespace {
// SDL's game-controller names, which the desktop back end passes on.
constexpr std::array<std::string_view, 6> k_axes = {"leftx",  "lefty",       "rightx",
                                                    "righty", "lefttrigger", "righttrigger"};
// The error text in pad repeats these names by hand, so a change here has to be made there too.
constexpr std::array<std::string_view, 15> k_buttons = {"a",
                                                        "b",
                                                        "x",
                                                        "y",
                                                        "back",
                                                        "guide",
                                                        "start",
                                                        "leftstick",
                                                        "rightstick",
                                                        "leftshoulder",
                                                        "rightshoulder",
                                                        "dpup",
                                                        "dpdown",
                                                        "dpleft",
                                                        "dpright"};

// Takes the array as auto& because the axis and button lists differ in size and so in type. The
// match is exact, including case.
bool listed(auto& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

ConsoleReply focus(Engine& engine, const std::vector<std::string>& args) {
    if (args.size() != 1 || (args[0] != "lost" && args[0] != "gained"))
        return ConsoleReply::fail("focus: expected lost or gained");
    engine.service<Input>().focus(args[0] == "gained");
    return ConsoleReply::done();
}

// Each form is matched on its operation and its exact argument count. Anything that matches none,
// such as "pad" alone or "pad plug now", falls through to the usage error at the end.
ConsoleReply pad(Engine& engine, const std::vector<std::string>& args) {
    Input& input = engine.service<Input>();
    const std::string op = args.empty() ? "" : args[0];
    if ((op == "plug" || op == "unplug") && args.size() == 1) {
        input.pad_connected(op == "plug");
        return ConsoleReply::done();
    }
    if (op == "axis" && args.size() == 3) {
        if (!listed(k_axes, args[1]))
            return ConsoleReply::fail(
                "pad axis: unknown axis \"" + args[1] +
                "\"; expected leftx, lefty, rightx, righty, lefttrigger or righttrigger");
        char* end = nullptr;
        const double v = std::strtod(args[2].c_str(), &end);
        // An empty argument must be refused by itself, since strtod leaves end on its terminator
        // and returns 0. Trailing text, as in "0.5x", leaves end on the 'x'. The range test is
        // written as a negation so that NaN, which strtod accepts as "nan", fails it too.
        if (args[2].empty() || *end != '\0' || !(v >= -1 && v <= 1))
            return ConsoleReply::fail("pad axis: the value must be a number from -1 to 1");
        input.pad_axis(args[1], float(v));
        return ConsoleReply::done();
    }
    // The state is part of the match, so "pad button a press" gets the general usage error, while
    // a wrong button name with a valid state gets the list of names.
    if (op == "button" && args.size() == 3 && (args[2] == "down" || args[2] == "up")) {
        if (!listed(k_buttons, args[1]))
            return ConsoleReply::fail("pad button: unknown button \"" + args[1] +
                                      "\"; expected a, b, x, y, back, guide, start, leftstick, rightstick, "
                                      "leftshoulder, rightshoulder, dpup, dpdown, dpleft or dpright");
        // Buttons enter as keys with a "pad " prefix: "pad button a down" presses the key "pad a".
        // The prefix keeps the button "a" apart from a key named "a".
        input.key("pad " + args[1], args[2] == "down");
        return ConsoleReply::done();
    }
    if (op == "rumble" && args.size() == 1) {
        const auto [strength, seconds] = input.take_rumble();
        return ConsoleReply::with(Json{{"strength", strength}, {"seconds", seconds}});
    }
    return ConsoleReply::fail("pad: expected plug, unplug, axis NAME VALUE, button NAME down|up or rumble");
}
}  // namespace

// These run as static initialisers, before any console line can be answered. The macro builds the
// variable's name from __LINE__, so two registrations cannot share a source line.
RF_CONSOLE_COMMAND("focus", "focus lost|gained", focus)
RF_CONSOLE_COMMAND("pad", "pad plug | unplug | axis NAME -1..1 | button NAME down|up | rumble", pad)

}  // namespace rf
