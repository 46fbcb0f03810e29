// One number for the state of the running mission: every object of the scene (kept-alive ones,
// the loader and the ad manager, aside) with its activity, transform and component fields, and
// the class-level state of the component types found there. Equal states hash equal in every
// build; any difference in flight shows within the second.
#pragma once
#include <cstdint>
#include <string>

namespace rf {

class Engine;

uint64_t state_hash(Engine& engine);
std::string hash_text(uint64_t hash);  // 16 hexadecimal digits

}  // namespace rf
