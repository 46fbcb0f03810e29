/*
 * Folds the scene into one running 64-bit hash, in which each byte mixes with the result of those
 * before it, so the order of the walk is part of the answer. The walk goes depth first from the
 * engine's roots, hashing the objects in play and collecting component types as it goes. The
 * class-level values of those types follow, once per type name, and the clock's frame time comes
 * last.
 */
#include "replay/state_hash.h"

#include <bit>
#include <cstdio>
#include <map>
#include <set>

#include "platform/core/codec.h"
#include "platform/core/engine.h"

namespace rf {
namespace {

// FNV-1a, 64 bits.
class Hasher {
  public:
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) value = (value ^ p[i]) * 0x100000001b3ull;
    }
    // The terminating zero is hashed too and marks where a text ends: without it "ab" then "c"
    // would feed the same bytes as "a" then "bc".
    void text(const std::string& s) { bytes(s.data(), s.size() + 1); }
    void number(float f) {
        const auto bits = std::bit_cast<uint32_t>(f == 0.0f ? 0.0f : f);  // -0 and 0 are one state
        bytes(&bits, sizeof bits);
    }
    uint64_t value = 0xcbf29ce484222325ull;
};

// Components that only draw or sound: what they hold never steers play.
bool looks_only(const TypeInfo& type) {
    static const std::set<std::string, std::less<>> names = {
        "MeshRenderer", "Camera",     "Light",         "Environment",    "AudioSource",   "AudioListener",
        "GuiTexture",   "Animator",   "MeshInstances", "RibbonRenderer", "TrailRenderer", "AircraftTrails",
        "RingSparkle",  "SparkBurst", "FlightSound",   "StalledModel",   "PadStopView",   "ParticleBurst"};
    return names.count(type.name) > 0;
}

}  // namespace

uint64_t state_hash(Engine& engine) {
    Hasher h;
    const NoReferences context;
    std::set<const TypeInfo*> types;
    for (const auto& root : engine.roots()) {
        // Skips the whole tree under a kept-alive root, including the types found only there.
        if (engine.kept_alive(root.get())) continue;
        std::vector<const SceneObject*> stack{root.get()};
        while (!stack.empty()) {
            const SceneObject* o = stack.back();
            stack.pop_back();
            bool in_play = false, canvas = false;
            for (const auto& c : o->components()) {
                // Collected ahead of the looks-only test, so the class-level values of a type that
                // only draws still count.
                types.insert(&c->type());
                canvas = canvas || c->type().name == "Canvas";
                in_play = in_play || !looks_only(c->type());
            }
            if (canvas) {  // the user interface: only its types' class-level state counts
                std::vector<const SceneObject*> ui{o};
                while (!ui.empty()) {
                    const SceneObject* u = ui.back();
                    ui.pop_back();
                    for (const auto& c : u->components()) types.insert(&c->type());
                    for (const auto& child : u->children()) ui.push_back(child.get());
                }
                // The canvas object's own fields and its whole subtree stay out of the walk.
                continue;
            }
            // An object without components, or with only drawing and sounding ones, adds nothing
            // itself, but its children are still visited below.
            if (in_play) {
                h.text(o->name());
                h.text(o->tag());
                const char active = o->active_self();
                h.bytes(&active, 1);
                const Vec3 p = o->transform().local_position();
                const Quat q = o->transform().local_rotation();
                for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) h.number(f);
                for (const auto& c : o->components()) {
                    if (looks_only(c->type())) continue;
                    h.text(c->type().name);
                    const char enabled = c->enabled();
                    h.bytes(&enabled, 1);
                    for (const FieldInfo& field : c->type().fields)
                        if (field.read) h.text(field.get(*c, context).dump());
                }
            }
            // Pushed last to first because the stack pops the newest: with children A and B, A and
            // everything under it is hashed before B.
            for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
                stack.push_back(it->get());
        }
    }
    // By name, so the order does not follow where the types happen to sit in memory.
    std::map<std::string, const TypeInfo*> by_name;
    for (const TypeInfo* t : types) by_name[t->name] = t;
    for (const auto& [name, type] : by_name)
        for (const StaticInfo& s : type->statics) {
            h.text(name + "." + s.name);
            if (s.read) h.text(s.get(context).dump());
        }
    const double time = engine.clock().frame_time();
    h.bytes(&time, sizeof time);
    return h.value;
}

std::string hash_text(uint64_t hash) {
    // Sixteen digits and the terminating zero; small values are padded, so 42 gives
    // 000000000000002a.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
    return buf;
}

}  // namespace rf
