// The explorer: a bot that walks the game's screens and dialogs from every scene, pressing every
// button a player can press, the back key, the video network's events, the run shortcuts and
// waits, and proves that from every state it reaches the main menu or a running mission is at
// most a few actions away (and the main menu at all). Each new state is explored in a forked copy
// of the process, so no state is ever replayed: the copy is the snapshot.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "bots/explorer_sight.h"

namespace rf {

struct ExploreOptions {
    std::vector<ExploreAction> roots;  // the boots it starts from; empty: default_roots()
    size_t max_states = 2000;
    int max_actions = 6;  // the longest way back that still counts
    HomeTest home = main_menu_shown;
    std::ostream* trace = nullptr;  // every new state, as it is found
};

// Every scene of the game: the splash, the menu, each mission, the tutorial, the objective levels.
std::vector<ExploreAction> default_roots();

struct StuckState {
    std::string why;
    std::string state;                  // the state's description
    std::vector<std::string> sequence;  // the actions from its boot
    int node = -1;                      // the state's number in the exploration (-1: none)
};

struct ExploreResult {
    size_t states = 0;
    size_t transitions = 0;
    bool complete = true;  // every state reached was explored (no bound was hit)
    std::vector<StuckState> stuck;
    double wall_seconds = 0;
    bool ok() const { return complete && stuck.empty(); }
    // "N states, M transitions, none stuck" (or how many are).
    std::string figure() const;
    // Every stuck state with the sequence that leads to it.
    void print(std::ostream& out) const;
};

// Explores with the engine's own seed; `progress` gets a line now and then.
ExploreResult explore(Engine& engine, const ExploreOptions& options, std::ostream* progress = nullptr);

// The page docs/explorer.md: what the explorer does and its figure.
std::string explorer_page(const ExploreResult& result, uint64_t seed);

}  // namespace rf
