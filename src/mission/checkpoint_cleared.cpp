// Registers the checkpointCLeared component so scenes can place it.
#include "mission/checkpoint_cleared.h"

namespace rf {

RF_COMPONENT(checkpointCLeared)

}  // namespace rf
