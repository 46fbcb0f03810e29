// Registers Temp_Gamemanager and its panel references.
#include "mission/temp_gamemanager.h"

namespace rf {

void Temp_Gamemanager::bind(TypeBuilder<Temp_Gamemanager>& t) {
    t.field("completeDialogue", &Temp_Gamemanager::completeDialogue)
        .field("failedDialogue", &Temp_Gamemanager::failedDialogue)
        .field("pauseDialogue", &Temp_Gamemanager::pauseDialogue);
}

RF_COMPONENT(Temp_Gamemanager)

}  // namespace rf
