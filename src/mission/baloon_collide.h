// A balloon's marker component; the aircraft finds balloons by tag, so it has no behaviour.
#pragma once
#include "platform/core/engine.h"

namespace rf {

class baloon_collide : public Component {};

}  // namespace rf
