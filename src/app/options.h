// Command-line options of ringflight.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/result.h"

namespace rf {

// Exit codes: 0 success, 1 a runtime failure (a mission lost, a file not written), 2 bad usage
// or bad data (an option, a scene or the configuration).
enum ExitCode { k_exit_ok = 0, k_exit_failure = 1, k_exit_usage = 2 };

struct AppOptions {
    bool headless = false;
    bool check_scenes = false;
    bool help = false;
    bool version = false;
    bool reset_progress = false;  // move the progress store aside and stop
    std::string data_dir;         // progress folder (default: the per-user data folder)
    std::string data_root;        // read-only game data (default: found beside the executable)
    std::string config;
    std::string script;      // console commands from this file ("-" or empty: standard input)
    std::string scene_root;  // folder holding scenes/build.json (default: the data root)
    long frames = -1;        // stop after this many frames (the plain frame loop)
    bool verbose = false;    // echo log lines to stderr in console mode
    std::string screenshot;  // render --frames frames off screen and write this PNG
    int width = 1280, height = 720;
    bool gles = false;   // OpenGL ES 3.0 for the window and screenshots
    int scene = -1;      // start in this build index instead of the splash scene
    int mission = -1;    // with --scene or --demo: the mission to fly ("LevelLoad"); 0 is the tutorial
    bool demo = false;   // fly a mission headless with the autopilot and report it
    bool watch = false;  // reload mission files edited while they are flown
    std::string export_mission;  // print this mission file's share code and stop
    std::string import_mission;  // save this share code in the data folder's missions/ and stop
    std::string prove_mission;   // fly this custom mission with the autopilot headless and say how it went
    bool explore = false;        // walk every screen and dialog looking for dead ends
    uint64_t seed = 1;           // the engine's random seed
    std::string report;          // --explore writes its page here (default: docs/explorer.md)
    std::string replay;          // play this recorded run and check its state hashes
};

// Parses argv; a bad option is bad data naming it and what was expected.
Result<AppOptions> parse_options(int argc, char** argv);

// The text of --help and of --version.
std::string usage_text();
std::string version_text();

}  // namespace rf
