// Console commands for the screen size and the preference store.
#include "platform/console/console_commands.h"
#include "platform/core/engine.h"
#include "platform/render/render.h"
#include "platform/services/prefs_service.h"

namespace rf {
namespace {
// Past this the renderer cannot make the frame.
constexpr long k_max_screen = 16384;

// The count is tested first, so both arguments exist when they are read, and both must parse
// before set_size runs; a bad height never leaves a new width behind.
ConsoleReply screen(Engine& engine, const std::vector<std::string>& args) {
    long w = 0, h = 0;
    if (args.size() != 2 || !whole_in(args[0], 1, k_max_screen, w) || !whole_in(args[1], 1, k_max_screen, h))
        return ConsoleReply::fail("screen: expected W H in pixels, each from 1 to " +
                                  std::to_string(k_max_screen));
    engine.service<Screen>().set_size(int(w), int(h));
    return ConsoleReply::done();
}

// Each branch matches the operation together with its argument count, so a known operation with
// too few or too many words falls through to the usage message at the end.
ConsoleReply prefs(Engine& engine, const std::vector<std::string>& args) {
    Prefs& store = engine.service<Prefs>();
    const std::string op = args.empty() ? "" : args[0];
    if (op == "get" && args.size() == 2) return ConsoleReply::with(store.get_int(args[1]));
    if (op == "has" && args.size() == 2) return ConsoleReply::with(store.has_key(args[1]));
    if (op == "flush" && args.size() == 1) {
        if (!store.flush())
            return ConsoleReply::fail("prefs flush: progress could not be saved (see the log)");
        return ConsoleReply::done();
    }
    if (op == "set" && args.size() == 3) {
        long v = 0;
        // The range is that of int32_t, so the cast below cannot change the value: 2147483647 is
        // stored and 2147483648 is refused.
        if (!whole_in(args[2], INT32_MIN, INT32_MAX, v))
            return ConsoleReply::fail("prefs set: the value must be a 32-bit whole number");
        if (!store.set_int(args[1], int32_t(v)))
            return ConsoleReply::fail("prefs set: \"" + args[1] +
                                      "\" could not be saved; it is kept in memory");
        return ConsoleReply::done();
    }
    return ConsoleReply::fail("prefs: expected get K, set K V, has K or flush");
}
}  // namespace

// Registering a function here makes it reachable from Console::execute, which passes it the words
// after the command name.
RF_CONSOLE_COMMAND("screen", "screen W H", screen)
RF_CONSOLE_COMMAND("prefs", "prefs get K | set K V | has K | flush", prefs)

}  // namespace rf
