// Scene generators: an object written {"generate": "name", ...} in a scene file is replaced, while
// the file is parsed, by the object a registered generator makes from it (in scene-file form, templates
// allowed). The game registers its own, so that data of its own formats can be placed in scenes.
#pragma once
#include <functional>
#include <string>

#include "platform/core/codec.h"
#include "platform/core/result.h"

namespace rf {

// Makes one object from the placement `node`; `root` is the folder scene paths are relative to.
// Runs on the loader's worker thread: it may read files, but touches no engine state.
using SceneGenerator = std::function<Result<Json>(const Json& node, const std::string& root)>;

void register_scene_generator(const std::string& name, SceneGenerator generator);
// Null when no generator has that name.
const SceneGenerator* find_scene_generator(const std::string& name);

}  // namespace rf
