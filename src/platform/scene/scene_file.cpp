// Parsing and template expansion of scene files; no engine state is touched, so this runs on the
// loader's worker thread.
#include "platform/scene/scene_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "platform/scene/scene_generators.h"

namespace rf {
namespace {
// Bounds the recursion of the functions below that walk a parsed document.
constexpr int k_max_nesting = 200;
// Counts templates and generated objects nested in one another. Ordinary children do not add to
// it.
constexpr int k_max_template_depth = 16;
// Far above the game's own scenes; they stop a few small files from asking for gigabytes.
constexpr size_t k_max_objects = 20000;
// 4 MiB for one file, and below it 32 MiB for a scene with its templates. Messages shift right by
// 20 to print them in MiB.
constexpr size_t k_max_file_bytes = size_t(4) << 20;
constexpr size_t k_max_bytes_read = size_t(32) << 20;
const char* const k_origin = "\x01origin";  // hidden key: the file and path an object was written at

bool is_asset_name(const std::string& s) {
    // "font:" is gathered with the others although it is no AssetKind, so parse_asset_name() would
    // refuse such a name.
    static const char* const prefixes[] = {"mesh:", "tex:", "clip:", "terrain:", "font:"};
    for (const char* p : prefixes)
        if (s.rfind(p, 0) == 0) return true;
    return false;
}

// A member that must be a string, or `fallback` when it is missing or of another type.
std::string string_or(const Json& o, const char* key, const std::string& fallback) {
    if (!o.is_object()) return fallback;
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// A path written in a scene file: relative, without "..", so it cannot leave the scene root.
bool stays_inside(const std::string& file) {
    if (file.empty() || file[0] == '/') return false;
    // Compares whole parts of the path: "a/../b" is refused, while a file named "a..b" is
    // accepted.
    for (const auto& part : std::filesystem::path(file))
        if (part == "..") return false;
    return true;
}

// Parses one scene. read() or parse_text() gives the JSON, then run() expands templates and
// generators into plain objects and turns those into descriptions. Most faults are recorded and
// the work goes on, so one parse can report many. The counters, ids and cached templates belong to
// a single scene, so each scene needs its own Parser.
class Parser {
  public:
    // `root` and `problems` are kept by reference and must outlive the parser; the hooks are
    // copied.
    Parser(const std::string& root, std::vector<SceneProblem>& problems, ParseHooks hooks = {})
        : root_(root), problems_(problems), hooks_(std::move(hooks)) {}

    void problem(const std::string& file, const std::string& object, const std::string& field,
                 std::string message) {
        problems_.push_back({file, object, field, std::move(message)});
    }

    std::optional<Json> parse_text(const std::string& file, const std::string& text,
                                   const std::string& from_file, const std::string& from_object) {
        // Checked on the raw text, before any document exists that would have to be walked.
        if (!json_nesting_within(text, k_max_nesting)) {
            problem(file, "", "", "nesting deeper than " + std::to_string(k_max_nesting) + " levels");
            return std::nullopt;
        }
        try {
            return Json::parse(text, nullptr, true, true);
        } catch (const Json::exception& e) {
            std::string where =
                from_file.empty() ? "" : " (used by " + from_file + " \"" + from_object + "\")";
            problem(file, "", "", std::string("malformed JSON: ") + e.what() + where);
            return std::nullopt;
        }
    }

    // Reads a file under the root: a regular file of bounded size, named by a path that cannot leave
    // the root. (Links inside the root are the folder's own business and are followed.) `missing`
    // tells a file that is not there from one that cannot be used.
    Result<std::string> read_bounded(const std::string& file, bool& missing) {
        if (!stays_inside(file)) return bad("the path must stay inside the scene folder");
        const std::string full = root_ + "/" + file;
        // O_NONBLOCK keeps the open from waiting for ever on a named pipe that nobody writes to;
        // such a file is then turned away by the type check.
        int fd = ::open(full.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            // Only ENOENT counts as missing. A file that exists but may not be opened is reported
            // with its own reason.
            missing = errno == ENOENT;
            return bad(std::strerror(errno));
        }
        std::string text, why;
        struct stat st {};
        // Asks about the open descriptor rather than the path, so the checks concern the very file
        // that is read, even if the name is pointed elsewhere meanwhile.
        if (::fstat(fd, &st) != 0)
            why = std::strerror(errno);
        else if (!S_ISREG(st.st_mode))
            why = "not a regular file";
        else if (size_t(st.st_size) > k_max_file_bytes)
            why = "larger than " + std::to_string(k_max_file_bytes >> 20) + " MiB";
        else if (bytes_read_ + size_t(st.st_size) > k_max_bytes_read)
            why = "the scene reads more than " + std::to_string(k_max_bytes_read >> 20) + " MiB of files";
        char buffer[65536];
        // Skipped when a check above has failed. A read of 0 bytes is the end of the file, and one
        // interrupted by a signal is tried again.
        while (why.empty()) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n < 0) why = std::strerror(errno);
                break;
            }
            text.append(buffer, size_t(n));
            // The size from fstat() is only what the file had at that moment, so the limit is
            // applied again to what arrives. The text can pass it by at most one buffer before the
            // loop ends.
            if (text.size() > k_max_file_bytes) why = "the file grew while it was read";
        }
        ::close(fd);
        // Adds the bytes really read, also for a file that is then refused.
        bytes_read_ += text.size();
        if (!why.empty()) return bad(why);
        return text;
    }

    // A template is read and parsed once per scene however often it is used; each use still counts
    // its bytes against the bound.
    const Json* read_template(const std::string& file, const std::string& from_file,
                              const std::string& from_object) {
        if (auto it = templates_.find(file); it != templates_.end()) {
            // A repeated use reads nothing from disk, but it does expand another copy. With 31.5
            // MiB counted so far, one more use of a 1 MiB template is refused.
            if (bytes_read_ + it->second.bytes > k_max_bytes_read) {
                problem(from_file, from_object, "use",
                        "template \"" + file + "\": the scene reads more than " +
                            std::to_string(k_max_bytes_read >> 20) + " MiB of files");
                return nullptr;
            }
            bytes_read_ += it->second.bytes;
            return &it->second.doc;
        }
        // read() does not expand nested templates, so the difference afterwards is the size of
        // this file alone.
        const size_t before = bytes_read_;
        std::optional<Json> doc = read(file, from_file, from_object);
        if (!doc) return nullptr;
        // The pointer stays valid while nested templates are added during expansion, because a
        // std::map does not move its elements.
        return &templates_.emplace(file, Template{std::move(*doc), bytes_read_ - before}).first->second.doc;
    }

    std::optional<Json> read(const std::string& file, const std::string& from_file,
                             const std::string& from_object) {
        bool missing = false;
        Result<std::string> text = read_bounded(file, missing);
        if (!text) {
            const std::string& why = text.error().message;
            // An unreadable scene is reported against itself, an unreadable template against the
            // placement that asked for it.
            if (from_file.empty())
                problem(file, "", "", "cannot read the file: " + why);
            else if (missing)
                problem(from_file, from_object, "use", "missing template \"" + file + "\"");
            else
                problem(from_file, from_object, "use", "template \"" + file + "\": " + why);
            return std::nullopt;
        }
        return parse_text(file, *text, from_file, from_object);
    }

    // Asked before each object is expanded. Once it is true, expand() returns null without
    // recording a problem, and run() gives no scene.
    bool stopped() const { return hooks_.stop && *hooks_.stop; }

    // False (with the one line, once) when the scene has grown past the object bound.
    bool count_object(const std::string& file, const std::string& path) {
        // Object 20000 passes and the next one fails. A template placement counts once for itself
        // and once for the template's root, since expand() runs for both.
        if (++objects_ <= k_max_objects) return true;
        if (!too_many_)
            problem(file, path, "",
                    "the scene expands to more than " + std::to_string(k_max_objects) + " objects");
        too_many_ = true;
        return false;
    }

    // Expands every "use" in a list of objects written in `file` under `parent_path`.
    Json expand_list(const Json& list, const std::string& file, const std::string& parent_path, int depth) {
        Json out = Json::array();
        if (!list.is_array()) {
            problem(file, parent_path, "children", "expected an array of objects");
            return out;
        }
        for (const Json& item : list) {
            // Null means the object was dropped, either with a problem already recorded or because
            // of a stop; its siblings are still expanded.
            Json expanded = expand(item, file, parent_path, depth);
            if (!expanded.is_null()) out.push_back(std::move(expanded));
        }
        return out;
    }

    // Returns one object with no "use" or "generate" left in it or below it, or null when it is
    // dropped. If both keys are written, "use" wins.
    Json expand(const Json& node, const std::string& file, const std::string& parent_path, int depth) {
        if (!node.is_object()) {
            problem(file, parent_path, "", "expected an object, found " + std::string(node.type_name()));
            return nullptr;
        }
        if (stopped()) return nullptr;
        std::string name = string_or(node, "name", "Object");
        // Paths are names joined by slashes, such as "Tower/Lamp", and serve only to locate
        // problems. An object without a name appears as "Object".
        std::string path = parent_path.empty() ? name : parent_path + "/" + name;
        if (!count_object(file, path)) return nullptr;
        if (node.contains("use")) return expand_use(node, file, parent_path, path, depth);
        if (node.contains("generate")) return expand_generated(node, file, parent_path, path, depth);
        Json out = Json::object();
        // Other keys are copied unchecked, since describe() reports the unknown ones. Children are
        // left out because they have to be expanded first.
        for (auto& [key, value] : node.items())
            if (key != "children") out[key] = value;
        // Two strings in braces make a JSON array, [file, path], which is the form describe()
        // looks for.
        out[k_origin] = {file, path};
        if (auto children = node.find("children"); children != node.end())
            out["children"] = expand_list(*children, file, path, depth);
        return out;
    }

    // A generated object is expanded as if it had been written in place of its placement.
    Json expand_generated(const Json& node, const std::string& file, const std::string& parent_path,
                          const std::string& path, int depth) {
        const std::string name = string_or(node, "generate", "");
        const SceneGenerator* generator = find_scene_generator(name);
        if (!generator) {
            problem(file, path, "generate", "no generator \"" + name + "\"");
            return nullptr;
        }
        Result<Json> made = (*generator)(node, root_);
        if (!made) {
            BadData why = made.take_error();
            // The generator's own data file, when it names one, is where the fault lies.
            if (why.file.empty()) why = std::move(why).in_object(path).in_file(file);
            problems_.push_back(std::move(why));
            return nullptr;
        }
        // The result may hold a "use", or children that generate, but may not itself be another
        // "generate". The depth limit ends generators that keep producing one another through
        // their children.
        if (depth >= k_max_template_depth || !made->is_object() || made->contains("generate")) {
            problem(file, path, "generate", "the generator \"" + name + "\" made no plain object");
            return nullptr;
        }
        // Passes parent_path rather than path, because expand() adds the object's name itself.
        return expand(*made, file, parent_path, depth + 1);
    }

    Json expand_use(const Json& node, const std::string& file, const std::string& parent_path,
                    const std::string& path, int depth) {
        if (!node["use"].is_string()) {
            problem(file, path, "use", "expected the path of a template file");
            return nullptr;
        }
        std::string template_file = node["use"].get<std::string>();
        // active_ holds the files now being expanded, the scene file among them, so a ring such as
        // a using b using a is caught at its first repeat.
        if (depth >= k_max_template_depth || active_.count(template_file)) {
            problem(file, path, "use", "template \"" + template_file + "\" uses itself");
            return nullptr;
        }
        const Json* doc = read_template(template_file, file, path);
        if (!doc) return nullptr;
        if (!doc->is_object() || !(*doc).contains("objects") || !(*doc)["objects"].is_array() ||
            (*doc)["objects"].size() != 1) {
            problem(template_file, "", "objects", "a template holds exactly one root object");
            return nullptr;
        }
        active_.insert(template_file);
        // The empty parent path makes problems inside the template show paths as they stand in
        // that template's file.
        Json root = expand((*doc)["objects"][0], template_file, "", depth + 1);
        // Removed even when the expansion failed, so that a sibling can place the same template
        // without seeming to be nested in it.
        active_.erase(template_file);
        if (root.is_null()) return nullptr;

        // An unknown key is reported but does not stop the placement.
        for (auto& [key, value] : node.items()) {
            static const std::set<std::string> allowed = {
                "use", "id", "name", "tag", "active", "transform", "set", "components", "children"};
            if (!allowed.count(key))
                problem(file, path, key, "unknown key \"" + key + "\" on a template placement");
        }
        // Each placement needs an id of its own, or two uses of one template would give their
        // objects equal ids. Without a written one a counter supplies it, behind a control
        // character that sets it apart from ordinary ids.
        std::string placed_id;
        if (node.contains("id") && node["id"].is_string())
            placed_id = node["id"].get<std::string>();
        else
            placed_id = "\x02use" + std::to_string(++uses_);
        std::string root_id =
            root.contains("id") && root["id"].is_string() ? root["id"].get<std::string>() : "";
        std::set<std::string> ids;
        // The old ids are gathered before any is changed, because references are recognised by the
        // names the template used.
        collect_ids(root, ids);
        // With a placement "gate" and a template whose root is "base", "base" becomes "gate", a
        // child "lamp" becomes "gate/lamp", and the reference "#lamp" becomes "#gate/lamp". In
        // nested templates the prefixes add up from the inside out.
        auto rename = [&](const std::string& id) { return id == root_id ? placed_id : placed_id + "/" + id; };
        rewrite_ids(root, ids, rename);
        // Also covers a root that had no id, which rewrite_ids() leaves without one.
        root["id"] = placed_id;

        // From here on the placement's own values go in. This must follow the renaming: references
        // in its "set", components and children mean ids of the file that wrote the placement, and
        // would be given the wrong prefix if they were added earlier.
        for (const char* key : {"name", "tag", "active"})
            if (node.contains(key)) root[key] = node[key];
        if (node.contains("transform")) {
            if (!node["transform"].is_object()) {
                problem(file, path, "transform", "expected an object");
            } else {
                if (!root.contains("transform") || !root["transform"].is_object())
                    root["transform"] = Json::object();
                // Merged key by key, so a placement that gives only a position keeps the
                // template's rotation and scale.
                for (auto& [k, v] : node["transform"].items()) root["transform"][k] = v;
            }
        }
        if (node.contains("set")) apply_sets(root, node["set"], file, path);
        if (node.contains("components")) {
            if (!node["components"].is_array()) {
                problem(file, path, "components", "expected an array");
            } else if (!root.contains("components") ||
                       root["components"].is_array()) {  // else reported below
                // The placement's components are added after the template's own; they do not
                // replace any.
                if (!root.contains("components")) root["components"] = Json::array();
                for (auto& c : node["components"]) root["components"].push_back(c);
            }
        }
        // The name is read after the overrides. A placement without a name takes the template
        // root's, so this path can differ from `path`, which would say "Object".
        const std::string placed_name = string_or(root, "name", "Object");
        std::string placed_path = parent_path.empty() ? placed_name : parent_path + "/" + placed_name;
        if (node.contains("children")) {
            // Children already present form an array, because expand() passed them through
            // expand_list().
            if (!root.contains("children")) root["children"] = Json::array();
            for (auto& c : expand_list(node["children"], file, placed_path, depth))
                root["children"].push_back(std::move(c));
        }
        // Where to point errors about the placed root: the placement itself.
        root[k_origin] = {file, placed_path};
        return root;
    }

    // Works on an expanded object, so it also finds the prefixed ids of templates nested inside.
    static void collect_ids(const Json& o, std::set<std::string>& ids) {
        if (o.contains("id") && o["id"].is_string()) ids.insert(o["id"].get<std::string>());
        if (o.contains("children") && o["children"].is_array())
            for (auto& c : o["children"]) collect_ids(c, ids);
    }

    // Rewrites strings that consist of "#" and an id of this template, at any depth. Other text
    // that begins with "#", such as "#ff0000", stays as it is unless the template has an id of
    // that name.
    template <class F>
    static void rewrite_refs(Json& value, const std::set<std::string>& ids, F& rename) {
        if (value.is_string()) {
            const std::string& s = value.get_ref<const std::string&>();
            if (s.size() > 1 && s[0] == '#' && ids.count(s.substr(1))) value = "#" + rename(s.substr(1));
        } else if (value.is_array() || value.is_object()) {
            for (auto& v : value) rewrite_refs(v, ids, rename);
        }
    }

    // Must run once for each placement, since a second pass would add the prefix again. References
    // are looked for only in components.
    template <class F>
    static void rewrite_ids(Json& o, const std::set<std::string>& ids, F& rename) {
        if (o.contains("id") && o["id"].is_string()) o["id"] = rename(o["id"].get<std::string>());
        if (o.contains("components")) rewrite_refs(o["components"], ids, rename);
        if (o.contains("children") && o["children"].is_array())
            for (auto& c : o["children"]) rewrite_ids(c, ids, rename);
    }

    // Changes component fields of an expanded template. A key is "Type.field" for the root or
    // "Child/Grandchild:Type.field" for an object below it. A key that leads nowhere is reported
    // and the next one is tried.
    void apply_sets(Json& root, const Json& sets, const std::string& file, const std::string& path) {
        if (!sets.is_object()) return problem(file, path, "set", "expected {\"Type.field\": value}");
        for (auto& [key, value] : sets.items()) {
            std::string target_path, field = key;
            // "Arm/Hand:Lamp.range" splits into the path "Arm/Hand", the type "Lamp" and the field
            // "range". The first colon and the first dot after it decide, so a field name may
            // contain more dots.
            if (auto colon = key.find(':'); colon != std::string::npos) {
                target_path = key.substr(0, colon);
                field = key.substr(colon + 1);
            }
            auto dot = field.find('.');
            if (dot == std::string::npos) {
                problem(file, path, "set." + key, "expected \"Type.field\"");
                continue;
            }
            Json* target = &root;
            std::stringstream parts(target_path);
            std::string part;
            // An empty path yields no parts, which leaves the root as the target. Among children
            // with the same name the first one is taken.
            while (target && std::getline(parts, part, '/')) {
                Json* next = nullptr;
                if (target->contains("children") && (*target)["children"].is_array())
                    for (auto& c : (*target)["children"])
                        if (c.is_object() && string_or(c, "name", "Object") == part) {
                            next = &c;
                            break;
                        }
                target = next;
            }
            if (!target) {
                problem(file, path, "set." + key, "the template has no child \"" + target_path + "\"");
                continue;
            }
            std::string type = field.substr(0, dot), name = field.substr(dot + 1);
            // When the object has several components of this type, only the first can be reached.
            Json* component = nullptr;
            if (target->contains("components") && (*target)["components"].is_array())
                for (auto& c : (*target)["components"])
                    if (string_or(c, "type", "") == type) {
                        component = &c;
                        break;
                    }
            if (!component) {
                problem(file, path, "set." + key, "the template object has no " + type);
                continue;
            }
            // A missing "fields" is created by the assignment below, but indexing any value other
            // than an object or null by key would throw.
            if (component->contains("fields") && !(*component)["fields"].is_object()) {
                problem(file, path, "set." + key, "the template's " + type + ".fields is not an object");
                continue;
            }
            (*component)["fields"][name] = value;
        }
    }

    // Plain JSON (templates expanded) to descriptions, checking keys, types and field names; the
    // fields are moved out of `o`.
    void describe(Json& o, ObjectDesc& out, SceneDesc& scene) {
        // Every expanded object carries its origin; anything else there was written in the file.
        auto origin = o.find(k_origin);
        bool known = origin != o.end() && origin->is_array() && origin->size() == 2 &&
                     (*origin)[0].is_string() && (*origin)[1].is_string();
        out.file = known ? (*origin)[0].get<std::string>() : scene.file;
        out.path = known ? (*origin)[1].get<std::string>() : "?";
        // Ties each message to the file and path this object was written at, also for the helpers
        // it is passed to. It hides the namespace's own bad() in this function.
        auto bad = [&](const std::string& field, const std::string& message) {
            problem(out.file, out.path, field, message);
        };
        // Faults in an object are recorded and the member keeps its default, so the rest of the
        // object is still checked.
        for (auto& [key, value] : o.items()) {
            static const std::set<std::string> allowed = {"id",        "name",       "tag",      "active",
                                                          "transform", "components", "children", k_origin};
            if (!allowed.count(key)) bad(key, "unknown key \"" + key + "\"");
        }
        if (o.contains("id")) {
            if (!o["id"].is_string()) {
                bad("id", "expected a string");
            } else {
                out.id = o["id"].get<std::string>();
                // ids_ covers the whole scene, and template ids already have their prefix here, so
                // a clash is a true duplicate even between files.
                if (!ids_.insert(out.id).second) bad("id", "duplicate id \"" + out.id + "\"");
            }
        }
        if (o.contains("name")) {
            if (o["name"].is_string())
                out.name = o["name"].get<std::string>();
            else
                bad("name", "expected a string");
        }
        if (o.contains("tag")) {
            if (o["tag"].is_string())
                out.tag = o["tag"].get<std::string>();
            else
                bad("tag", "expected a string");
        }
        if (o.contains("active")) {
            if (o["active"].is_boolean())
                out.active = o["active"].get<bool>();
            else
                bad("active", "expected true or false");
        }
        if (o.contains("transform")) describe_transform(o["transform"], out, bad);
        if (o.contains("components")) {
            if (!o["components"].is_array())
                bad("components", "expected an array");
            else
                for (auto& c : o["components"]) describe_component(c, out, scene, bad);
        }
        // Children that were not written as an array have been reported and replaced by an empty
        // array in expand_list().
        if (o.contains("children") && o["children"].is_array())
            for (auto& c : o["children"]) {
                out.children.emplace_back();
                // The reference to the new child stays valid during the call, as the recursion
                // adds only to that child's own list.
                describe(c, out.children.back(), scene);
            }
    }

    template <class Bad>
    void describe_transform(const Json& t, ObjectDesc& out, Bad& bad) {
        if (!t.is_object()) return bad("transform", "expected an object");
        for (auto& [key, value] : t.items()) {
            Vec3* target = key == "position" ? &out.position
                           : key == "euler"  ? &out.euler
                           : key == "scale"  ? &out.scale
                                             : nullptr;
            if (!target) {
                bad("transform." + key, "unknown key (position, euler or scale)");
                continue;
            }
            // decode() wants something to resolve references with, and a position, rotation or
            // scale has none.
            static const NoReferences no_references;
            if (auto r = decode(value, *target, no_references); !r)
                bad("transform." + key, r.error().message);
        }
    }

    // A component without a usable type or with malformed "fields" is reported and left out.
    // Smaller faults, such as an unknown key or a bad "enabled", are reported and the component is
    // kept.
    template <class Bad>
    void describe_component(Json& c, ObjectDesc& out, SceneDesc& scene, Bad& bad) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            return bad("components", "a component needs \"type\"");
        ComponentDesc desc;
        desc.type = c["type"].get<std::string>();
        for (auto& [key, value] : c.items())
            if (key != "type" && key != "enabled" && key != "fields")
                bad(desc.type + "." + key, "unknown key \"" + key + "\" (type, enabled, fields)");
        const TypeInfo* type = TypeRegistry::instance().find(desc.type);
        if (!type) return bad(desc.type, "unknown component type \"" + desc.type + "\"");
        // A type can be registered without a factory, as a base that others build on, and no
        // object can be made from it.
        if (!type->factory) return bad(desc.type, "\"" + desc.type + "\" is abstract: name one of its kinds");
        if (c.contains("enabled")) {
            if (c["enabled"].is_boolean())
                desc.enabled = c["enabled"].get<bool>();
            else
                bad(desc.type + ".enabled", "expected true or false");
        }
        if (c.contains("fields")) {
            if (!c["fields"].is_object()) return bad(desc.type + ".fields", "expected an object");
            // Only the names of the fields are checked here; their values stay JSON in the
            // description.
            for (auto& [key, value] : c["fields"].items())
                if (!type->field(key))
                    bad(desc.type + "." + key, "unknown field \"" + key + "\" of " + desc.type);
            // Moved after the names were checked, since `c` no longer holds the fields afterwards;
            // the search for assets therefore reads the description.
            desc.fields = std::move(c["fields"]);
            collect_assets(desc.fields, scene);
        }
        out.components.push_back(std::move(desc));
    }

    // Finds asset names at any depth inside the fields. Each goes into the list once, in order of
    // first appearance, and the hook hears of it immediately, before it is known whether the rest
    // of the scene is sound.
    void collect_assets(const Json& value, SceneDesc& scene) {
        if (value.is_string()) {
            const std::string& s = value.get_ref<const std::string&>();
            if (is_asset_name(s) && assets_.insert(s).second) {
                scene.assets.push_back(s);
                if (hooks_.found_asset) hooks_.found_asset(s);
            }
        } else if (value.is_array() || value.is_object()) {
            for (auto& v : value) collect_assets(v, scene);
        }
    }

    // Works in two passes: all objects are expanded first, then described. Ids and fields are thus
    // checked on the final objects, with every placement's changes applied.
    std::optional<SceneDesc> run(const std::string& file, const Json& doc) {
        SceneDesc scene;
        scene.file = file;
        if (!doc.is_object() || !doc.contains("objects")) {
            problem(file, "", "objects", "a scene file is {\"objects\": [...]}");
            return std::nullopt;
        }
        for (auto& [key, value] : doc.items())
            if (key != "objects") problem(file, "", key, "unknown key \"" + key + "\"");
        // Counting the scene file as active stops a template from placing the scene that uses it.
        active_.insert(file);
        Json objects = expand_list(doc["objects"], file, "", 0);
        // A stop leaves the lists cut short, so the partial result is discarded and no problem is
        // added for it.
        if (stopped()) return std::nullopt;
        for (auto& o : objects) {
            scene.objects.emplace_back();
            describe(o, scene.objects.back(), scene);
        }
        // A scene is returned even when problems were recorded, so the caller has to look at
        // `problems` as well as at the result.
        return scene;
    }

  private:
    const std::string& root_;
    std::vector<SceneProblem>& problems_;
    ParseHooks hooks_;
    // A parsed template with its size in bytes, which is charged again at every further use.
    struct Template {
        Json doc;
        size_t bytes;
    };
    std::map<std::string, Template> templates_;
    // Files being expanded at this moment, not all those seen so far.
    std::set<std::string> active_;
    std::set<std::string> ids_;
    std::set<std::string> assets_;
    // Number of placements without a written id, used to make up distinct ones.
    int uses_ = 0;
    size_t objects_ = 0;
    bool too_many_ = false;
    // Sum for the scene and its templates, with repeated uses included.
    size_t bytes_read_ = 0;
};
}  // namespace

// `file` only labels problems and takes part in the check for rings; the text comes from the
// caller, while templates are still read under `root`. There are no hooks, so this parse cannot be
// stopped early.
std::optional<SceneDesc> parse_scene_text(const std::string& root, const std::string& file,
                                          const std::string& text, std::vector<SceneProblem>& problems) {
    Parser parser(root, problems);
    std::optional<Json> doc = parser.parse_text(file, text, "", "");
    if (!doc) return std::nullopt;
    return parser.run(file, *doc);
}

// The two empty strings mark the file as the scene itself, so that a failure to read it is not
// blamed on a placement.
std::optional<SceneDesc> parse_scene_file(const std::string& root, const std::string& file,
                                          std::vector<SceneProblem>& problems, const ParseHooks& hooks) {
    Parser parser(root, problems, hooks);
    std::optional<Json> doc = parser.read(file, "", "");
    if (!doc) return std::nullopt;
    return parser.run(file, *doc);
}

}  // namespace rf
