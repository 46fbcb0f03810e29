// The checkpoint-cleared marker's component; it has no behaviour of its own.
#pragma once
#include "platform/core/engine.h"

namespace rf {

class checkpointCLeared : public Component {};

}  // namespace rf
