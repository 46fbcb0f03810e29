#include "frontend/menumanager.h"

namespace rf {
RF_COMPONENT(menumanager)
}  // namespace rf
