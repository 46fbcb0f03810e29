// Command-line options of ringflight.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace rf {

struct AppOptions {
    bool headless = false;
    bool check_scenes = false;
    std::string data_dir;
    std::string config;
    std::string script;      // console commands from this file instead of standard input
    std::string scene_root;  // folder holding scenes/build.json (default: the source tree)
    long frames = -1;        // stop after this many frames (the plain frame loop)
    bool verbose = false;    // echo log lines to stderr in console mode
    std::string screenshot;  // render --frames frames off screen and write this PNG
    int width = 1280, height = 720;
    int scene = -1;        // start in this build index instead of the splash scene
    int mission = -1;      // with --scene or --demo: the mission to fly ("LevelLoad"); 0 is the tutorial
    bool demo = false;     // fly a mission headless with the autopilot and report it
    bool explore = false;  // walk every screen and dialog looking for dead ends
    uint64_t seed = 1;     // the engine's random seed
    std::string report;    // --explore writes its page here (default: docs/explorer.md)
};

// Parses argv; on a bad option prints one line to stderr and returns nothing.
std::optional<AppOptions> parse_options(int argc, char** argv);

}  // namespace rf
