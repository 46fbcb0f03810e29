// What the ad adapters reach of the mission manager: a rewarded video's outcome, delivered to the
// live Game_Manager (it publishes itself when created, as its Instance).
#pragma once
#include "platform/core/object.h"

namespace rf {

class GameManagerOutcome {
  public:
    // The rewarded video was watched to the end.
    virtual void RewardPlayer() = 0;
    // The rewarded video was skipped or failed to show.
    virtual void OnAdskiped() = 0;

  protected:
    ~GameManagerOutcome() = default;
};

namespace game_manager {
// Called by the mission manager when it is created; it stays the receiver while it lives.
void publish(Component& manager, GameManagerOutcome& outcome);
// The live mission manager, or null outside the gameplay scene.
GameManagerOutcome* Instance();
}  // namespace game_manager

}  // namespace rf
