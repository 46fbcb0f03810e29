// A mission's layout as scene-file objects: one inactive "Level<n>" holding its rings, balloons,
// fuel and landing, with the ids the gameplay scene's components refer to ("#m<n>_ring1", ...).
// Scene files place one with {"generate": "mission_layout", "file": "scenes/missions/x.json", "number": n}.
#pragma once
#include "mission/mission_file.h"
#include "platform/core/reflect.h"

namespace rf {

Json mission_layout(const Mission& mission, int number);

}  // namespace rf
