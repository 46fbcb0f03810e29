// The live receiver of rewarded-video outcomes: a weak handle, so a replaced scene leaves none.
#include "mission/game_manager_outcome.h"

namespace rf {

namespace game_manager {
namespace {
Ref<Component> g_manager;
GameManagerOutcome* g_outcome = nullptr;
}  // namespace

void publish(Component& manager, GameManagerOutcome& outcome) {
    g_manager = &manager;
    g_outcome = &outcome;
}

GameManagerOutcome* Instance() {
    return g_manager ? g_outcome : nullptr;
}

}  // namespace game_manager

}  // namespace rf
