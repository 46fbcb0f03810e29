/*
 * Turns the command line into an AppOptions and builds the help text from the same table. Each row
 * joins an option's name and wording to a setter that checks and stores the value, so
 * parse_options only finds the row, fetches a value if one is needed and reports a refusal.
 * Options are not weighed against each other here; main decides which one wins when it reads the
 * filled struct.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <vector>

#include "platform/core/log.h"
#include "platform/scene/data_root.h"

namespace rf {

namespace {
// A whole number in [low, high], the whole text and nothing else.
bool parse_int(const std::string& text, long low, long high, long& out) {
    long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars takes no leading blank or plus sign and reports overflow through `ec`; the end
    // test refuses trailing text such as "12px". `out` is written only after all checks, so a
    // refused number leaves the caller's value alone.
    if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
    out = v;
    return true;
}

bool parse_size(const std::string& text, int& width, int& height) {
    // Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2" for
    // the height, which parse_int refuses. Both halves must pass before either result is written.
    const size_t x = text.find('x');
    long w = 0, h = 0;
    if (x == std::string::npos || !parse_int(text.substr(0, x), 1, 16384, w) ||
        !parse_int(text.substr(x + 1), 1, 16384, h))
        return false;
    width = int(w);
    height = int(h);
    return true;
}

// One row of the option table. A null `value` marks a switch, which takes no further word;
// otherwise the next word goes to `set`, and a false result makes parse_options report `expected`.
struct Option {
    const char* name;
    const char* value;  // what the value looks like; null for a switch
    const char* help;
    const char* expected;  // said when the value is refused
    std::function<bool(AppOptions&, const std::string&)> set;
};

// Stores the text before judging it. An empty value is refused, and parse_options then returns an
// error in place of the struct, so the stored text goes no further.
bool text_to(std::string AppOptions::*field, AppOptions& o, const std::string& v) {
    o.*field = v;
    return !v.empty();
}

const std::vector<Option>& options() {
    using O = AppOptions;
    // Built once on first use and kept for the life of the program, so pointers to its rows stay
    // valid. A row added here is both accepted by the parser and listed in the help. A switch's
    // setter assigns true and returns that same true.
    static const std::vector<Option> table = {
        {"--help", nullptr, "print this help and stop", "", [](O& o, auto&) { return o.help = true; }},
        {"--version", nullptr, "print the version and stop", "",
         [](O& o, auto&) { return o.version = true; }},
        {"--headless", nullptr, "run the automation console (commands from --script or standard input)", "",
         [](O& o, auto&) { return o.headless = true; }},
        {"--script", "FILE", "console commands from FILE; - is standard input", "a file name or -",
         [](O& o, auto& v) { return text_to(&O::script, o, v); }},
        {"--verbose", nullptr, "echo log lines to standard error in the console", "",
         [](O& o, auto&) { return o.verbose = true; }},
        {"--watch", nullptr, "reload a mission file edited while it is flown (always on in a debug build)",
         "", [](O& o, auto&) { return o.watch = true; }},
        {"--export-mission", "FILE", "print the share code of the mission file FILE and stop", "a file name",
         [](O& o, auto& v) { return text_to(&O::export_mission, o, v); }},
        {"--import-mission", "CODE", "save a share code as a mission file in the data folder's missions/",
         "a share code", [](O& o, auto& v) { return text_to(&O::import_mission, o, v); }},
        {"--prove-mission", "FILE",
         "the autopilot flies the custom mission FILE headless; prints \"proof: ...\"", "a file name",
         [](O& o, auto& v) { return text_to(&O::prove_mission, o, v); }},
        {"--demo", nullptr, "the autopilot flies a mission headless and reports it", "",
         [](O& o, auto&) { return o.demo = true; }},
        {"--replay", "FILE", "play a recorded run (the data folder's replays/) and check its state hashes",
         "a file name", [](O& o, auto& v) { return text_to(&O::replay, o, v); }},
        {"--explore", nullptr, "walk every screen and dialog headless looking for dead ends", "",
         [](O& o, auto&) { return o.explore = true; }},
        {"--report", "FILE", "where --explore writes its page (default docs/explorer.md)", "a file name",
         [](O& o, auto& v) { return text_to(&O::report, o, v); }},
        {"--seed", "N", "the engine's random seed (default 1)", "a whole number, 0 or more",
         [](O& o, auto& v) {
             // Parsed straight into the field instead of through parse_int, so the field's own
             // type sets the range and not long.
             auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), o.seed);
             return ec == std::errc() && end == v.data() + v.size();
         }},
        {"--scene", "N", "start in scene N of scenes/build.json instead of the splash",
         "a build index, 0 or more",
         [](O& o, auto& v) {
             long n = 0;
             // The comma makes the result true whatever the number is. Returning the assignment
             // itself would refuse scene 0, since 0 reads as false; --mission needs the same for
             // the tutorial.
             return parse_int(v, 0, 1000, n) && (o.scene = int(n), true);
         }},
        {"--mission", "N", "the mission to fly with --scene or --demo (0 is the tutorial)",
         "a mission from 0 (the tutorial) to 10",
         [](O& o, auto& v) {
             long n = 0;
             return parse_int(v, 0, 10, n) && (o.mission = int(n), true);
         }},
        {"--check-scenes", nullptr, "validate every scene file and stop", "",
         [](O& o, auto&) { return o.check_scenes = true; }},
        {"--screenshot", "FILE", "render off screen and write the last frame to FILE (PNG)", "a file name",
         [](O& o, auto& v) { return text_to(&O::screenshot, o, v); }},
        {"--frames", "N", "frames to run before the screenshot (default 60)",
         "a whole number of frames, 0 or more",
         [](O& o, auto& v) { return parse_int(v, 0, 100000000, o.frames); }},
        {"--size", "WxH", "window or screenshot size in pixels (default 1280x720)",
         "WIDTHxHEIGHT, two whole numbers from 1 to 16384",
         [](O& o, auto& v) { return parse_size(v, o.width, o.height); }},
        {"--gles", nullptr, "draw with OpenGL ES 3.0 even where desktop OpenGL 3.3 is available", "",
         [](O& o, auto&) { return o.gles = true; }},
        {"--data-dir", "DIR", "keep the saved progress in DIR", "a folder",
         [](O& o, auto& v) { return text_to(&O::data_dir, o, v); }},
        {"--reset-progress", nullptr, "move the saved progress aside (kept, not deleted) and stop", "",
         [](O& o, auto&) { return o.reset_progress = true; }},
        {"--data-root", "DIR", "read the game's scenes, configuration and fonts from DIR", "a folder",
         [](O& o, auto& v) { return text_to(&O::data_root, o, v); }},
        {"--config", "FILE", "read the configuration from FILE instead of config/game.json", "a file name",
         [](O& o, auto& v) { return text_to(&O::config, o, v); }},
        {"--scene-root", "DIR", "read scenes/build.json and the scenes from DIR (test scenes)", "a folder",
         [](O& o, auto& v) { return text_to(&O::scene_root, o, v); }},
    };
    return table;
}
}  // namespace

// Starts from the defaults of AppOptions and applies the words from left to right, so a repeated
// option keeps its last value. The first word that cannot be used ends the parse with an error.
Result<AppOptions> parse_options(int argc, char** argv) {
    AppOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const Option* option = nullptr;
        for (const Option& candidate : options())
            if (arg == candidate.name) option = &candidate;
        if (!option) return bad(str("unknown option \"", arg, "\" (ringflight --help lists them)"));
        if (!option->value) {
            // The result is ignored because the setters of switches accept every time.
            option->set(o, {});
            continue;
        }
        if (i + 1 >= argc) return bad(str(arg, " needs a value: ", option->expected));
        // Takes the next word whatever it looks like: --script --demo reads a script named --demo
        // and does not start the demo. This is also what lets a lone - through.
        const std::string value = argv[++i];
        if (!option->set(o, value))
            return bad(str("expected ", option->expected)).in_field(str(arg, " \"", value, "\""));
    }
    return o;
}

std::string usage_text() {
    std::string text =
        "Usage: ringflight [OPTION]...\n"
        "Ringflight, an arcade flight game. Without options it opens a window (or, when no display\n"
        "can be opened, flies the demo headless).\n\nOptions:\n";
    for (const Option& o : options()) {
        std::string left = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
        // Pads the left column to 22 characters, or to one space past a longer entry: "  --demo"
        // grows from 8 to 22, while "  --export-mission FILE" is 23 long and becomes 24, so the
        // help text never touches the name.
        left.resize(std::max<size_t>(left.size() + 1, 22), ' ');
        text += left + o.help + "\n";
    }
    // The variable's name comes from its constant, so the help cannot drift from the name used
    // elsewhere.
    text += str("\nEnvironment:\n  ", k_data_root_env,
                "  the game's data folder when --data-root is not given\n"
                "  XDG_DATA_HOME         the saved progress goes to $XDG_DATA_HOME/ringflight\n"
                "                        (else ~/.local/share/ringflight)\n"
                "\nExit status: 0 success, 1 a runtime failure (a mission not completed, a file not\n"
                "written), 2 bad usage or bad data (an option, a scene file, the configuration).\n");
    return text;
}

std::string version_text() {
    return str("ringflight ", RF_VERSION, "\n");
}

}  // namespace rf
