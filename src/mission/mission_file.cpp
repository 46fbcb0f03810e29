/*
 * Turns the JSON text of a mission into a checked Mission and back again. parse_mission limits the
 * text's size and nesting, parses it and hands the root to mission(), which walks down through one
 * small reader per kind of part. The readers pass a Field along, so that the first failure travels
 * back up as a Result naming the exact place, and parse_mission adds the file's name. In the other
 * direction mission_json builds the document and write_mission_file stores it. read_mission_file
 * loads a file in bounded steps and ends in parse_mission, so text from disk meets the same checks
 * as text from memory.
 */
#include "mission/mission_file.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>

#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/services/preferences.h"

namespace rf {
namespace {

// One field being read: its path in the file ("rings[2].position") for the error line.
struct Field {
    // A reference into the parsed document, not a copy, so the document must outlive each Field
    // made from it.
    const Json& value;
    std::string path;

    // A missing member reads as null, which every reader refuses with "missing".
    Field at(const char* key) const {
        // Static because the returned Field keeps a reference to it after this call has ended. On
        // a value that is no object, the iterator below is never dereferenced, since is_object()
        // is tested first.
        static const Json missing;
        auto it = value.is_object() ? value.find(key) : value.end();
        return {value.is_object() && it != value.end() ? *it : missing,
                path.empty() ? key : path + "." + key};
    }
    // The index counts from 0, so "rings[2]" is the third ring. Callers stay below the array's
    // size, which at() would otherwise answer with an exception.
    Field item(size_t i) const { return {value.at(i), path + "[" + std::to_string(i) + "]"}; }
    bool has(const char* key) const { return value.is_object() && value.contains(key); }
    // An absent key and a written null read alike here: a file without "start" reports "missing
    // (expected an object)" at the path "start".
    BadData fail(std::string message) const {
        return std::move(bad(value.is_null() ? "missing (" + message + ")" : std::move(message)))
            .in_field(path);
    }
};

// Readers of objects call this first, so it doubles as their type check. Without it a misspelt
// optional key, such as "headng", would be ignored and the default used. It does not test that a
// key is present; at() and the value's reader do that.
Result<void> only_keys(const Field& f, std::initializer_list<const char*> keys) {
    if (!f.value.is_object()) return f.fail("expected an object");
    const std::set<std::string> known(keys.begin(), keys.end());
    for (auto& [key, v] : f.value.items())
        if (!known.count(key)) return f.fail("unknown key \"" + key + "\"");
    return {};
}

// Both bounds are allowed values, and integers are accepted as well as fractions. A ring size of 9
// fails with "9 is outside 0.25 to 8".
Result<double> number(const Field& f, double lo, double hi) {
    if (!f.value.is_number()) return f.fail("expected a number");
    const double v = f.value.get<double>();
    // NaN compares false with both bounds, so the range tests alone would let it through.
    if (!std::isfinite(v) || v < lo || v > hi) {
        std::ostringstream out;
        out << v << " is outside " << lo << " to " << hi;
        return f.fail(out.str());
    }
    return v;
}

// Two full turns either way are accepted, and the value is kept as written: 450 stays 450 and is
// not reduced to 90.
Result<double> angle(const Field& f) {
    return number(f, -720, 720);
}

// A position inside the world: over the sea's square, from the sea floor to the ceiling.
Result<MissionPoint> point(const Field& f) {
    // The length is settled before the loop, so item(i) stays in range. With [0, -1, 0] the height
    // fails and the error names "position[1]".
    if (!f.value.is_array() || f.value.size() != 3) return f.fail("expected [x, y, z]");
    MissionPoint p{};
    const double lo[3] = {-k_mission_world_half, 0, -k_mission_world_half};
    const double hi[3] = {k_mission_world_half, k_mission_ceiling, k_mission_world_half};
    for (size_t i = 0; i < 3; ++i) {
        auto v = number(f.item(i), lo[i], hi[i]);
        if (!v) return v.take_error();
        p[i] = *v;
    }
    return p;
}

// Applies one reader to each element in file order and stops at the first failure, whose path
// already holds the index. An empty array gives an empty vector; a caller that needs elements
// tests for that itself.
template <class T, class F>
Result<std::vector<T>> list(const Field& f, F&& each) {
    if (!f.value.is_array()) return f.fail("expected an array");
    std::vector<T> out;
    for (size_t i = 0; i < f.value.size(); ++i) {
        Result<T> one = each(f.item(i));
        if (!one) return one.take_error();
        out.push_back(std::move(*one));
    }
    return out;
}

// The object field `key` holding a point (`{"position": [...]}`).
Result<MissionPoint> placed(const Field& f) {
    if (auto keys = only_keys(f, {"position"}); !keys) return keys.take_error();
    return point(f.at("position"));
}

Result<MissionRing> ring(const Field& f) {
    if (auto keys = only_keys(f, {"position", "heading", "pitch", "size"}); !keys) return keys.take_error();
    // Starts from the struct's defaults (heading 0, pitch 0, size 1), which stand when the keys
    // are left out.
    MissionRing r;
    auto p = point(f.at("position"));
    if (!p) return p.take_error();
    r.position = *p;
    // Each pair ties a key to the member it fills. has() is true for a written null too, so
    // "pitch": null is refused as missing and does not fall back to 0.
    for (auto [key, out] : {std::pair{"heading", &r.heading}, std::pair{"pitch", &r.pitch}}) {
        if (!f.has(key)) continue;
        auto a = angle(f.at(key));
        if (!a) return a.take_error();
        *out = *a;
    }
    if (f.has("size")) {
        auto s = number(f.at("size"), 0.25, 8);
        if (!s) return s.take_error();
        r.size = *s;
    }
    return r;
}

Result<MissionBalloon> balloon(const Field& f) {
    if (auto keys = only_keys(f, {"colour", "position"}); !keys) return keys.take_error();
    const Field c = f.at("colour");
    if (!c.value.is_string()) return c.fail("expected \"green\", \"blue\" or \"red\"");
    MissionBalloon b{c.value.get<std::string>(), {}};
    // The colour becomes part of a template's file name in mission_layout, so a new colour needs a
    // matching balloon template as well as an entry here.
    if (b.colour != "green" && b.colour != "blue" && b.colour != "red")
        return c.fail("\"" + b.colour + "\" is not \"green\", \"blue\" or \"red\"");
    auto p = point(f.at("position"));
    if (!p) return p.take_error();
    b.position = *p;
    return b;
}

// Unlike a ring's angles, the five keys are required: none is tested with has(), so a missing one
// fails in its reader.
Result<MissionCarrier> carrier(const Field& f) {
    if (auto keys = only_keys(f, {"position", "heading", "gate", "trigger", "approach"}); !keys)
        return keys.take_error();
    MissionCarrier c;
    for (auto [key, out] :
         {std::pair{"position", &c.position}, std::pair{"gate", &c.gate}, std::pair{"trigger", &c.trigger}}) {
        auto p = point(f.at(key));
        if (!p) return p.take_error();
        *out = *p;
    }
    auto h = angle(f.at("heading"));
    if (!h) return h.take_error();
    c.heading = *h;
    auto approach = list<MissionPoint>(f.at("approach"), point);
    if (!approach) return approach.take_error();
    // The length is checked after the points, so a bad coordinate is reported before a wrong
    // count.
    if (approach->size() != 3) return f.at("approach").fail("expected three points");
    c.approach = std::move(*approach);
    return c;
}

// Runs outside parse_mission's try block, so the readers test a value's type before each get(),
// which would throw on a mismatch.
Result<Mission> mission(const Field& f) {
    if (auto keys = only_keys(
            f, {"format", "name", "start", "clock", "guide", "rings", "balloons", "fuel", "pad", "carrier"});
        !keys)
        return keys.take_error();
    // Tested after the key check: a file with another format number and an unknown key reports the
    // key.
    if (!f.has("format") || f.at("format").value != 1) return f.fail("expected \"format\": 1");
    Mission m;
    if (f.has("name")) {
        const Field n = f.at("name");
        if (!n.value.is_string() || n.value.get<std::string>().size() > 80)
            return n.fail("expected a text of at most 80 characters");
        m.name = n.value.get<std::string>();
    }
    const Field start = f.at("start");
    if (auto keys = only_keys(start, {"position", "heading"}); !keys) return keys.take_error();
    auto s = point(start.at("position"));
    if (!s) return s.take_error();
    m.start = *s;
    auto h = angle(start.at("heading"));
    if (!h) return h.take_error();
    m.heading = *h;
    // Left out, the clock stays an empty optional, which no number in the file can express.
    if (f.has("clock")) {
        auto c = number(f.at("clock"), k_mission_clock_min, k_mission_clock_max);
        if (!c) return c.take_error();
        m.clock = *c;
    }
    if (f.has("guide")) {
        if (!f.at("guide").value.is_boolean()) return f.at("guide").fail("expected true or false");
        m.guide = f.at("guide").value.get<bool>();
    }
    // Rings are required: leaving the key out and giving [] both fail, with different messages.
    auto rings = list<MissionRing>(f.at("rings"), ring);
    if (!rings) return rings.take_error();
    if (rings->empty()) return f.at("rings").fail("a mission has at least one ring");
    m.rings = std::move(*rings);
    // For balloons and fuel a missing key and [] give the same empty vector.
    if (f.has("balloons")) {
        auto b = list<MissionBalloon>(f.at("balloons"), balloon);
        if (!b) return b.take_error();
        m.balloons = std::move(*b);
    }
    if (f.has("fuel")) {
        auto fuel = list<MissionPoint>(f.at("fuel"), placed);
        if (!fuel) return fuel.take_error();
        m.fuel = std::move(*fuel);
    }
    // Decided by the presence of the keys, before either part is read. A mission with neither is
    // accepted.
    if (f.has("pad") && f.has("carrier"))
        return f.at("carrier").fail("a mission has a pad or a carrier, not both");
    if (f.has("pad")) {
        auto p = placed(f.at("pad"));
        if (!p) return p.take_error();
        m.pad = MissionPad{*p};
    }
    if (f.has("carrier")) {
        auto c = carrier(f.at("carrier"));
        if (!c) return c.take_error();
        m.carrier = std::move(*c);
    }
    // The limit is on the sum: 200 rings, 80 balloons and 20 pick-ups make 300 and pass, one more
    // fails. The error names no field because no single list is to blame.
    const size_t objects = m.rings.size() + m.balloons.size() + m.fuel.size();
    if (objects > k_mission_max_objects)
        return bad(std::to_string(objects) + " rings, balloons and fuel pick-ups, more than " +
                   std::to_string(k_mission_max_objects));
    return m;
}

}  // namespace

Result<Mission> parse_mission(const std::string& file, const std::string& text) {
    // Both limits look at the raw text, before a document is built from it. The size is tested
    // here as well as in read_mission_file, because callers may pass text that never came from a
    // file.
    if (text.size() > k_mission_max_bytes) return std::move(bad("larger than 1 MiB")).in_file(file);
    if (!json_nesting_within(text, 32)) return std::move(bad("nested too deeply")).in_file(file);
    Json doc;
    try {
        // The last two arguments ask for exceptions on malformed text, turned into a Result below,
        // and for comments in the JSON to be skipped. Comments are not kept, so a mission that is
        // read and written again loses them.
        doc = Json::parse(text, nullptr, true, true);
    } catch (const Json::exception& e) {
        return std::move(bad(std::string("malformed JSON: ") + e.what())).in_file(file);
    }
    // The root's path is empty, which lets at() start a path without a leading dot.
    Result<Mission> m = mission(Field{doc, ""});
    if (!m) return m.take_error().in_file(file);
    return m;
}

namespace {
Json point_json(const MissionPoint& p) {
    return Json::array({p[0], p[1], p[2]});
}
// Braces holding just key and value pairs become a JSON object, here with the single key
// "position".
Json placed_json(const MissionPoint& p) {
    return {{"position", point_json(p)}};
}
}  // namespace

// Values equal to their default are mostly left out, since the reader restores them; a ring's
// heading and pitch are written even at 0. Nothing is validated: a Mission filled by code must
// keep the reader's limits itself to be readable again.
Json mission_json(const Mission& m) {
    Json out = {{"format", 1}, {"start", {{"position", point_json(m.start)}, {"heading", m.heading}}}};
    if (!m.name.empty()) out["name"] = m.name;
    if (m.clock) out["clock"] = *m.clock;
    if (m.guide) out["guide"] = true;
    Json rings = Json::array();
    for (const MissionRing& r : m.rings) {
        Json ring = {{"position", point_json(r.position)}, {"heading", r.heading}, {"pitch", r.pitch}};
        if (r.size != 1) ring["size"] = r.size;
        rings.push_back(std::move(ring));
    }
    // Written even when empty, as the reader requires the key, while empty balloon and fuel lists
    // are omitted.
    out["rings"] = std::move(rings);
    if (!m.balloons.empty()) {
        Json list = Json::array();
        for (const MissionBalloon& b : m.balloons)
            list.push_back({{"colour", b.colour}, {"position", point_json(b.position)}});
        out["balloons"] = std::move(list);
    }
    if (!m.fuel.empty()) {
        Json list = Json::array();
        for (const MissionPoint& p : m.fuel) list.push_back(placed_json(p));
        out["fuel"] = std::move(list);
    }
    if (m.pad) out["pad"] = placed_json(m.pad->position);
    if (m.carrier) {
        Json approach = Json::array();
        for (const MissionPoint& p : m.carrier->approach) approach.push_back(point_json(p));
        out["carrier"] = {{"position", point_json(m.carrier->position)},
                          {"heading", m.carrier->heading},
                          {"gate", point_json(m.carrier->gate)},
                          {"trigger", point_json(m.carrier->trigger)},
                          {"approach", std::move(approach)}};
    }
    return out;
}

Result<void> write_mission_file(const std::string& path, const Mission& mission) {
    // In the same folder as the target, so the rename stays within one file system and needs no
    // copy.
    const std::string temporary = path + ".part";
    std::error_code ec;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << mission_json(mission).dump(1) << "\n";
        // Closing flushes the last bytes and sets the stream's fail state if that goes wrong, so
        // it must come before the test. The one test then covers opening, writing and flushing.
        out.close();
        if (out) std::filesystem::rename(temporary, path, ec);
        if (!out || ec) {
            // This overwrites ec, which no longer matters: the failure is already decided.
            std::filesystem::remove(temporary, ec);
            return std::move(bad("cannot write the file")).in_file(path);
        }
    }
    return {};
}

std::filesystem::path next_mission_file(const std::string& data_dir, const std::string& stem) {
    namespace fs = std::filesystem;
    const fs::path folder = (data_dir.empty() ? default_data_dir() : fs::path(data_dir)) / "missions";
    std::error_code ec;
    // A failure is not reported here. exists() then finds nothing, the "-1" name is returned, and
    // the later write reports the error.
    fs::create_directories(folder, ec);
    fs::path file;
    // The empty path forces the first pass. With "-1" and "-3" present the result is "-2", so gaps
    // are filled. The name is not reserved: asking twice without writing gives the same path.
    for (int n = 1; file.empty() || fs::exists(file, ec); ++n)
        file = folder / (stem + "-" + std::to_string(n) + ".json");
    return file;
}

Result<Mission> read_mission_file(const std::string& path, const std::string& shown) {
    const std::string& name = shown.empty() ? path : shown;
    std::error_code ec;
    // Also turns away folders, which some systems let a stream open.
    if (!std::filesystem::is_regular_file(path, ec))
        return std::move(bad("not a readable file")).in_file(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::move(bad("cannot read the file")).in_file(name);
    std::string text;
    char buffer[65536];
    // The last read usually comes up short and fails, yet still delivers bytes, hence the gcount()
    // test. A file of 70000 bytes gives 65536, then 4464, then 0, which ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, size_t(in.gcount()));
        // Tested in the loop, so an oversized file is dropped at most one buffer past the limit
        // and not loaded whole.
        if (text.size() > k_mission_max_bytes) return std::move(bad("larger than 1 MiB")).in_file(name);
    }
    return parse_mission(name, text);
}

}  // namespace rf
