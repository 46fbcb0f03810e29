// The "Replay" button of the completion and failure dialogs: asks for the run just flown in the
// replay viewer. Hidden where no viewer can show (headless runs) or no run was recorded.
#pragma once
#include "platform/core/engine.h"

namespace rf {

class ReplayButton : public Component {
  public:
    void on_enable() override;
    void onReplayClick();
    static void bind(TypeBuilder<ReplayButton>& t);
};

}  // namespace rf
