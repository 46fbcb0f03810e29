// Registers the baloon_collide component so scenes can place it.
#include "mission/baloon_collide.h"

namespace rf {

RF_COMPONENT(baloon_collide)

}  // namespace rf
