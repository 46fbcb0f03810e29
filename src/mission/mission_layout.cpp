/*
 * Builds the scene nodes of one mission from its file. A static initialiser registers generate
 * under "mission_layout"; given a scene node, it checks the node's "file" and "number", reads the
 * mission and passes it to mission_layout, which assembles the level from the small node builders
 * above it. Nodes refer to each other by "#id", and the ids made for rings, arrows and path points
 * carry the mission's number, so that several layouts can share a scene. The level comes out
 * inactive and shows nothing until other code, such as LevelManager, activates it.
 */
#include "mission/mission_layout.h"

#include <filesystem>

#include "platform/core/codec.h"
#include "platform/scene/scene_generators.h"

namespace rf {
namespace {

Json point(const MissionPoint& p) {
    return Json::array({p[0], p[1], p[2]});
}

// The outer braces hold two key and value pairs and so become an object. Lists of a single
// component are spelt Json::array elsewhere in the code, because braces round one Json value may
// be taken as a copy of it.
Json component(const char* type, Json fields) {
    return {{"type", type}, {"fields", std::move(fields)}};
}

Json unlit_cone(Json color) {
    return component("MeshRenderer", {{"mesh", "mesh:cone"}, {"color", std::move(color)}, {"lit", false}});
}

// Pitch goes to the x angle and heading to the y angle. The scale is written just for sizes other
// than 1. The carrier's gate uses this too, with pitch 0 and size 1.
Json ring(const std::string& id, const std::string& name, const MissionPoint& at, double pitch,
          double heading, double size) {
    Json transform = {{"position", point(at)}, {"euler", {pitch, heading, 0}}};
    if (size != 1) transform["scale"] = {size, size, size};
    return {{"use", "scenes/templates/ring.json"}, {"id", id}, {"name", name}, {"transform", transform}};
}

// Gives the node no id, so nothing can refer to a balloon or a fuel pick-up by "#id".
Json placed(const std::string& use, const std::string& name, const MissionPoint& at) {
    return {{"use", use}, {"name", name}, {"transform", {{"position", point(at)}}}};
}

// The arrows just ahead of the start and a pointer towards the first ring.
void add_guide(Json& kids, const Mission& m, const std::string& prefix, int number) {
    // The offsets run along the world's +z and do not use the start's heading. A start at [0, 100,
    // -50] puts the arrows at [0, 118, 10] and the pointer at [0, 126, -10].
    const MissionPoint& a = m.start;
    const Json arrow_look = unlit_cone({0.1, 1, 0.4, 1});
    // The two references must match the ids of the children below, "#m1_arrow1" and "#m1_arrow2"
    // for mission 1. The second arrow sits 12 further along z.
    kids.push_back(
        {{"name", "Arrows"},
         {"transform", {{"position", {a[0], a[1] + 18, a[2] + 60}}}},
         {"components", Json::array({component("animateArrow", {{"Arrow1", "#" + prefix + "arrow1"},
                                                                {"Arrow2", "#" + prefix + "arrow2"}})})},
         {"children",
          {{{"name", "Arrow1"},
            {"id", prefix + "arrow1"},
            {"transform", {{"euler", {90, 0, 0}}, {"scale", {3, 6, 3}}}},
            {"components", Json::array({arrow_look})}},
           {{"name", "Arrow2"},
            {"id", prefix + "arrow2"},
            {"transform", {{"position", {0, 0, 12}}, {"euler", {90, 0, 0}}, {"scale", {3, 6, 3}}}},
            {"components", Json::array({arrow_look})}}}}});
    // Not const, unlike the arrows' look: the flag is added to the fields that unlit_cone made, to
    // go with the alpha of 0.8.
    Json pointer_look = unlit_cone({1, 1, 1, 0.8});
    pointer_look["fields"]["transparent"] = true;
    // "#start1" (for mission 1) and "#player" are not created in this tree, so the scene must
    // supply both; indictorDir uses them on each frame.
    kids.push_back({{"name", "Pointer"},
                    {"transform", {{"position", {a[0], a[1] + 26, a[2] + 40}}, {"scale", {2, 2, 6}}}},
                    {"components",
                     {pointer_look,
                      component("indictorDir", {{"targets", Json::array({"#start" + std::to_string(number)})},
                                                {"player_obj", "#player"}})}}});
}

// Deck, gate, trigger and path points are siblings, not children of the deck, so its scale of 40,
// 8, 260 does not stretch them and their positions are used as the file gives them.
void add_carrier(Json& kids, const MissionCarrier& c, const std::string& prefix) {
    const Json facing = {0, c.heading, 0};
    kids.push_back(
        {{"name", "Carrier"},
         {"transform", {{"position", point(c.position)}, {"euler", facing}, {"scale", {40, 8, 260}}}},
         {"components",
          Json::array({component(
              "MeshRenderer", {{"mesh", "mesh:deck"}, {"texture", "tex:deck"}, {"color", {1, 1, 1, 1}}})})}});
    kids.push_back(ring(prefix + "gate", "GateRing", c.gate, 0, c.heading, 1));
    // These names must be numbered like the Path nodes made by the last loop: mission 10 with
    // three points refers to "#m10_path1" to "#m10_path3". The order is the file's.
    Json targets = Json::array();
    for (size_t i = 0; i < c.approach.size(); ++i)
        targets.push_back("#" + prefix + "path" + std::to_string(i + 1));
    kids.push_back({{"name", "LandingTrigger"},
                    {"transform", {{"position", point(c.trigger)}, {"euler", facing}}},
                    {"components",
                     {component("BoxCollider", {{"is_trigger", true}, {"size", {80, 80, 30}}}),
                      component("LandingTrigger", {{"planeObject", "#player"},
                                                   {"virtualCamera", "#landing_cam"},
                                                   {"targets", targets}})}}});
    for (size_t i = 0; i < c.approach.size(); ++i)
        kids.push_back({{"name", "Path" + std::to_string(i + 1)},
                        {"id", prefix + "path" + std::to_string(i + 1)},
                        {"transform", {{"position", point(c.approach[i])}}}});
}

void add_pad(Json& kids, const MissionPad& pad) {
    // The zone is a separate node, so the deck's scale does not apply to it. At 90 by 90 it
    // reaches beyond the 40 by 40 deck.
    const MissionPoint& p = pad.position;
    kids.push_back(
        {{"name", "Pad"},
         {"transform", {{"position", point(p)}, {"scale", {40, 2, 40}}}},
         {"components",
          Json::array({component(
              "MeshRenderer", {{"mesh", "mesh:pad"}, {"texture", "tex:pad"}, {"color", {1, 1, 1, 1}}})})}});
    // Landing counts anywhere in the zone that reaches 12 above the deck.
    kids.push_back({{"name", "PadZone"},
                    {"tag", "landstay"},
                    {"transform", {{"position", {p[0], p[1] + 12, p[2]}}}},
                    {"components", Json::array({component(
                                       "BoxCollider", {{"is_trigger", true}, {"size", {90, 40, 90}}})})}});
}

// Each check returns before the value is used, and the error names the key of the scene node at
// fault.
Result<Json> generate(const Json& node, const std::string& root) {
    const auto file = node.find("file");
    if (file == node.end() || !file->is_string())
        return std::move(bad("expected the mission file's path")).in_field("file");
    const std::filesystem::path relative(file->get<std::string>());
    // The path is compared part by part, so "missions/../a.json" is refused while a name that
    // merely contains two dots, like "a..b.json", is accepted.
    bool inside = !relative.empty() && relative.is_relative();
    for (const auto& part : relative) inside = inside && part != "..";
    if (!inside) return std::move(bad("the path must stay inside the scene folder")).in_field("file");
    const auto number = node.find("number");
    // The order matters: the end and type tests keep get() from being reached without an integer.
    // 1.5, 0 and 100 are refused.
    if (number == node.end() || !number->is_number_integer() || number->get<int>() < 1 ||
        number->get<int>() > 99)
        return std::move(bad("expected the mission's number, 1 to 99")).in_field("number");
    // The second argument makes errors show the path as the scene wrote it, without the root.
    Result<Mission> m = read_mission_file(root + "/" + relative.string(), relative.string());
    if (!m) return m.take_error();
    Json level = mission_layout(*m, number->get<int>());
    // Added here and not in mission_layout, so a level built by a direct call has no MissionWatch.
    level["components"] =
        Json::array({{{"type", "MissionWatch"},
                      {"fields", {{"file", relative.string()}, {"number", number->get<int>()}}}}});
    return level;
}

// The comma expression gives the call a value, so it can initialise a constant and run during
// static initialisation. The name must equal the one that scene nodes use.
[[maybe_unused]] const bool registered = (register_scene_generator("mission_layout", generate), true);

}  // namespace

// Works on an already checked Mission and cannot fail: it tests neither the ranges nor the
// colours, which a caller filling a Mission by hand must get right.
Json mission_layout(const Mission& m, int number) {
    const std::string n = std::to_string(number);
    const std::string prefix = "m" + n + "_";
    Json kids = Json::array();
    for (size_t i = 0; i < m.rings.size(); ++i) {
        const MissionRing& r = m.rings[i];
        // Names count from 1 and the reader's error paths from 0, so "rings[2]" in an error is
        // "Ring3" here, with the id "m3_ring3" in mission 3.
        const std::string k = std::to_string(i + 1);
        kids.push_back(ring(prefix + "ring" + k, "Ring" + k, r.position, r.pitch, r.heading, r.size));
    }
    if (m.guide) add_guide(kids, m, prefix, number);
    for (size_t i = 0; i < m.balloons.size(); ++i)
        kids.push_back(placed("scenes/templates/balloon_" + m.balloons[i].colour + ".json",
                              "Balloon" + std::to_string(i + 1), m.balloons[i].position));
    // The first pick-up has no number in its name; the second is "FuelPickup2".
    for (size_t i = 0; i < m.fuel.size(); ++i)
        kids.push_back(placed("scenes/templates/fuel.json",
                              i == 0 ? "FuelPickup" : "FuelPickup" + std::to_string(i + 1), m.fuel[i]));
    // The reader lets through at most one of these two; with neither, the level has no landing
    // place.
    if (m.carrier) add_carrier(kids, *m.carrier, prefix);
    if (m.pad) add_pad(kids, *m.pad);
    return {{"name", "Level" + n}, {"id", "level" + n}, {"active", false}, {"children", kids}};
}

}  // namespace rf
