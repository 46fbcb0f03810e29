#include "platform/scene/scene_generators.h"

#include <map>

namespace rf {
namespace {
// Filled while the program starts (static registration), read only afterwards.
std::map<std::string, SceneGenerator>& generators() {
    static std::map<std::string, SceneGenerator> all;
    return all;
}
}  // namespace

void register_scene_generator(const std::string& name, SceneGenerator generator) {
    generators()[name] = std::move(generator);
}

const SceneGenerator* find_scene_generator(const std::string& name) {
    auto it = generators().find(name);
    return it == generators().end() ? nullptr : &it->second;
}

}  // namespace rf
