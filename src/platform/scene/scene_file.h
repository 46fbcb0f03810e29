// Scene files: JSON (comments allowed) parsed and expanded into a plain description that can be
// built on a worker thread and instantiated later on the main thread.
//
// A file holds {"objects": [...]}. An object has "id", "name", "tag", "active",
// "transform" {"position", "euler", "scale"}, "components" [{"type", "enabled", "fields": {...}}]
// and "children". {"use": "scenes/templates/x.json", ...} places a copy of a template file (one
// root object) with overrides: "id", "name", "tag", "active", "transform", "set" {"Type.field" or
// "Child/Path:Type.field": value}, extra "components" and "children". Ids inside a template are
// scoped by the placement's id: the template's "#glow" becomes "#ring1/glow".
#pragma once
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/codec.h"
#include "platform/core/math.h"
#include "platform/core/result.h"

namespace rf {

// A problem found in a scene file.
using SceneProblem = BadData;

struct ComponentDesc {
    std::string type;
    bool enabled = true;
    Json fields = Json::object();
};

struct ObjectDesc {
    std::string id;
    std::string name = "Object";
    std::string tag = "Untagged";
    bool active = true;
    Vec3 position{0};
    Vec3 euler{0};
    Vec3 scale{1};
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
    std::string file;  // where it was written (a template for template content)
    std::string path;  // its path in that file
};

struct SceneDesc {
    std::string file;
    std::vector<ObjectDesc> objects;
    // Named assets the fields mention ("mesh:torus"), in first-mention order.
    std::vector<std::string> assets;
};

// Reads, parses, expands templates and checks types and field names. Problems are appended;
// the result is empty when the file could not be read or parsed at all.
// `root` is the folder that file paths (and "use" paths) are relative to.
// What a scene load's worker adds to parsing: `found_asset` hears each named asset as soon as the
// parser meets it, so that its building can start while the rest is parsed; once `stop` is set the
// parse gives up (an empty result, no problem added): the app is quitting.
struct ParseHooks {
    std::function<void(const std::string&)> found_asset;
    const std::atomic<bool>* stop = nullptr;
};
std::optional<SceneDesc> parse_scene_file(const std::string& root, const std::string& file,
                                          std::vector<SceneProblem>& problems, const ParseHooks& hooks = {});
// The same for text already in memory (the fuzzer, tests).
std::optional<SceneDesc> parse_scene_text(const std::string& root, const std::string& file,
                                          const std::string& text, std::vector<SceneProblem>& problems);

}  // namespace rf
