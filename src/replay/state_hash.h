// One number for the state of the running mission: every object of the scene that takes part in
// play, with its activity, transform and component fields, and the class-level state of the
// component types in the scene. Left out: kept-alive objects (the loader, the ad manager, the
// ghost), the user interface under canvases and objects that are only looks or sound, so that
// a change of layout or scenery leaves the hashes alone while any difference in flight shows
// within the second. Equal states hash equal in every build.
#pragma once
#include <cstdint>
#include <string>

namespace rf {

class Engine;

uint64_t state_hash(Engine& engine);
std::string hash_text(uint64_t hash);  // 16 hexadecimal digits

}  // namespace rf
