// What the explorer sees of the game at one moment, and what a player can do there. A state is
// what a player sees: the scene, which dialogs and panels show, which buttons can be pressed (on
// top, interactable), the run's flags and whether an ad covers the screen; never a timer.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/reflect.h"

namespace rf {

class Engine;

struct ExploreAction {
    enum Kind { boot, press, back, ad, shortcut, wait };
    Kind kind = wait;
    // boot: scene and mission ("LevelLoad"; 0 for none, -1 the tutorial as its menu button starts it).
    int scene = 0, mission = 0;
    std::vector<int> at;             // press: child indices from the scene roots down to the button
    std::vector<std::string> words;  // press: the button's path; ad: the `ads` command's words;
                                     // shortcut: the `run` command's word
    // One line a player (or the console) can follow: "click HUD/Pause", "ads videonet ready v", ...
    std::string label() const;
    Json to_json() const;
    static ExploreAction from_json(const Json& j);
};

struct ExploreSight {
    std::string key;
    bool home = false;                // the main menu's main page
    bool playing = false;             // a mission or an objective level running, its vehicle under control
    bool quit = false;                // the app was closed on purpose
    std::vector<std::string> faults;  // what the state shows that a sound game never does
    std::vector<ExploreAction> actions;
    Json to_json() const;
    static ExploreSight from_json(const Json& j);
};

// Whether the engine shows the main menu; replaceable for fixtures.
using HomeTest = std::function<bool(Engine&)>;
bool main_menu_shown(Engine& engine);

ExploreSight observe(Engine& engine, const HomeTest& home);
// Only what identifies the state.
std::string state_key(Engine& engine, const HomeTest& home);
// The actions a player has in the state that `sight` describes (its `playing` already decided).
void add_actions(Engine& engine, ExploreSight& sight);
// Applies one action and lets the game settle (a wait runs until the state changes, at most 10 s).
void perform(Engine& engine, const ExploreAction& action, const HomeTest& home);

}  // namespace rf
