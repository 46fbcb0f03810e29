#include "app/options.h"

#include <cstdio>
#include <cstdlib>

#include "platform/log.h"

namespace rf {

std::optional<AppOptions> parse_options(int argc, char** argv) {
    AppOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        bool ok = true;
        if (arg == "--headless")
            o.headless = true;
        else if (arg == "--check-scenes")
            o.check_scenes = true;
        else if (arg == "--verbose")
            o.verbose = true;
        else if (arg == "--demo")
            o.demo = true;
        else if (arg == "--explore")
            o.explore = true;
        else if (arg == "--report")
            ok = value(o.report);
        else if (arg == "--seed") {
            std::string n;
            char* end = nullptr;
            ok = value(n);
            o.seed = std::strtoull(n.c_str(), &end, 10);
            ok = ok && end && *end == '\0' && !n.empty() && n[0] != '-';
        } else if (arg == "--data-dir")
            ok = value(o.data_dir);
        else if (arg == "--config")
            ok = value(o.config);
        else if (arg == "--script")
            ok = value(o.script);
        else if (arg == "--scene-root")
            ok = value(o.scene_root);
        else if (arg == "--screenshot")
            ok = value(o.screenshot);
        else if (arg == "--size") {
            std::string size;
            ok = value(size) && std::sscanf(size.c_str(), "%dx%d", &o.width, &o.height) == 2 && o.width > 0 &&
                 o.height > 0;
        } else if (arg == "--scene" || arg == "--mission") {
            std::string n;
            char* end = nullptr;
            ok = value(n);
            long v = std::strtol(n.c_str(), &end, 10);
            ok = ok && end && *end == '\0' && v >= 0;
            (arg == "--scene" ? o.scene : o.mission) = int(v);
        } else if (arg == "--frames") {
            std::string n;
            ok = value(n);
            char* end = nullptr;
            o.frames = std::strtol(n.c_str(), &end, 10);
            ok = ok && end && *end == '\0' && o.frames >= 0;
        } else {
            log_error(str("ringflight: unknown option \"", arg, "\""));
            return std::nullopt;
        }
        if (!ok) {
            log_error(str("ringflight: ", arg, " needs a value"));
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace rf
