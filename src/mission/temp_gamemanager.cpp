// Registers Temp_Gamemanager and its panel references.
#include "mission/temp_gamemanager.h"

namespace rf {

void Temp_Gamemanager::bind(TypeBuilder<Temp_Gamemanager>& t) {
    RF_FIELDS(t, completeDialogue, failedDialogue, pauseDialogue);
}

RF_COMPONENT(Temp_Gamemanager)

}  // namespace rf
