/*
 * Flies one mission frame by frame and turns the game's state into a list of events and a final
 * result. It looks the game's types up by name in the registry and polls their fields after each
 * frame, so an event is a difference between two polls. The flight itself is left to the autopilot
 * service, which is switched on once the scene has loaded and off at the end. Running totals for
 * rings, balloons and fuel live in the frame loop and are copied to the result after it.
 */
#include "bots/demo.h"

#include <cmath>
#include <cstdio>

#include "bots/autopilot.h"
#include "platform/core/codec.h"
#include "platform/core/engine.h"
#include "platform/scene/scenes.h"
#include "platform/services/prefs_service.h"
#include "platform/ui/slider.h"

namespace rf {
namespace {
// Reads class-level state by name, as the console does.
Json read_static(const char* type, const char* name) {
    static const NoReferences context;
    const TypeInfo* t = TypeRegistry::instance().find(type);
    const StaticInfo* s = t ? t->static_field(name) : nullptr;
    return s ? s->get(context) : Json();
}

// Reads from a live component, so the answer is an empty Json when the type, the component or the
// field is not found.
Json read_field(Engine& engine, const char* type, const char* name) {
    static const NoReferences context;
    const TypeInfo* t = TypeRegistry::instance().find(type);
    Component* c = t ? engine.find_component(*t) : nullptr;
    const FieldInfo* f = c ? t->field(name) : nullptr;
    return f ? f->get(*c, context) : Json();
}

// The ring the aircraft has just passed: the one nearest to it (it is destroyed half a second later).
std::string nearest_ring(Engine& engine) {
    const TypeInfo* t = TypeRegistry::instance().find("HeliController");
    Component* heli = t ? engine.find_component(*t) : nullptr;
    if (!heli) return "";
    const Vec3 at = heli->object().transform().position();
    std::string name;
    // Larger than the distances expected here, so the first ring always replaces it; with no rings
    // left the name stays empty.
    float best = 1e30f;
    for (SceneObject* ring : engine.find_all_with_tag("coin")) {
        const float d = glm::distance(ring->transform().position(), at);
        if (d < best) {
            best = d;
            name = ring->name();
        }
    }
    return name;
}

std::string stamp(double t) {
    char buf[32];
    // Pads to seven characters so the event lines align: 12.5 becomes "  12.50 s".
    std::snprintf(buf, sizeof buf, "%7.2f s", t);
    return buf;
}
}  // namespace

std::string FlightResult::summary() const {
    char buf[256];
    // The temporary mission string lives until the call ends, so its c_str() stays valid while it
    // is formatted.
    std::snprintf(buf, sizeof buf, "%s %s: %d rings, %.1f of %.0f s used, fuel %.1f of %.0f, cash %d",
                  mission == 0 ? "tutorial" : ("mission " + std::to_string(mission)).c_str(),
                  completed ? "completed"
                  : failed  ? "failed"
                            : "unfinished",
                  rings, time_used, time_limit, double(fuel_left), double(fuel_capacity), cash);
    return buf;
}

FlightResult fly_mission(Engine& engine, int mission, double max_seconds, std::ostream* out, int fps) {
    FlightResult r;
    r.mission = mission;
    Prefs& prefs = engine.service<Prefs>();
    engine.reset_app();
    if (mission > 0) prefs.set_int("LevelLoad", mission);
    const int scene = mission == 0 ? 3 : 2;
    // On this early return the autopilot has not been enabled yet, and summary() will say
    // "unfinished".
    if (!engine.service<Scenes>().load_now(scene)) {
        r.events.push_back("the scene did not start");
        return r;
    }
    if (mission == 0) {  // the tutorial, as the menu starts it
        Json tutorial = true;
        static const NoReferences context;
        if (const TypeInfo* t = TypeRegistry::instance().find("menumanager"))
            if (const StaticInfo* s = t->static_field("isTutorial"))
                if (auto set = s->set(tutorial, context); !set)
                    r.events.push_back("menumanager.isTutorial: " + set.error().message);
    }
    engine.service<Autopilot>().set_enabled(true);
    auto note = [&](const std::string& line) {
        r.events.push_back(line);
        if (out) *out << line << '\n';
    };
    int rings = 0, balloons = 0;
    float fuel = -1;
    bool started = false, landed = false;
    // The limit is game time, not wall time: 400 seconds at 60 fps are 24000 steps.
    const int frames = int(max_seconds * fps);
    for (int f = 0; f < frames; ++f) {
        engine.step_frame(1.0 / fps);
        const double clock = read_field(engine, "Game_Manager", "timercontrol").get<double>();
        if (!started && read_static("Game_Manager", "islevelstart").get<bool>()) {
            started = true;
            // The clock counts down and may already have lost a frame when the start is seen, so
            // 119.98 is rounded to 120. A later reading of 95.5 then means 24.5 s used.
            r.time_limit = std::round(clock);
        }
        const double used = started ? r.time_limit - clock : 0;
        int score = read_static("Game_Manager", "score").get<int>();
        // Must run before the loop below, which raises rings to score and so makes this test
        // false.
        if (rings < score) r.ring_names.push_back(nearest_ring(engine));
        for (; rings < score; ++rings) note(stamp(used) + "  ring " + std::to_string(rings + 1));
        Json bs = read_static("Game_Manager", "baloon_score");
        int popped = bs.is_array() ? bs[0].get<int>() + bs[1].get<int>() + bs[2].get<int>() : 0;
        for (; balloons < popped; ++balloons) note(stamp(used) + "  balloon");
        if (SceneObject* gauge = engine.find_any("UICamera/HUD/FuelGauge")) {
            float now = gauge->get_component<Slider>()->value();
            // The gauge normally sinks, so only a rise of more than 1 counts as a refill: 20 to 35
            // does, 20 to 20.5 does not. The initial -1 keeps the first reading from counting.
            if (fuel >= 0 && now > fuel + 1) note(stamp(used) + "  fuel");
            fuel = now;
            r.fuel_capacity = gauge->get_component<Slider>()->max_value();
        }
        if (!landed && read_field(engine, "HeliController", "lands").get<bool>()) {
            landed = true;
            note(stamp(used) + "  landing pad");
        }
        // Set before the end checks, so the frame that ends the mission is included.
        r.time_used = used;
        if (read_static("Game_Manager", "isComplete").get<bool>()) {
            r.completed = true;
            break;
        }
        if (read_static("Game_Manager", "isFailed").get<bool>()) {
            r.failed = true;
            break;
        }
    }
    // Let the completion sequence pay.
    for (int f = 0; f < 4 * fps && r.completed; ++f) engine.step_frame(1.0 / fps);
    r.rings = rings;
    // Still -1 if no gauge was ever found.
    r.fuel_left = fuel;
    r.cash = prefs.get_int("Cash");
    note(stamp(r.time_used) + (r.completed ? "  completed"
                               : r.failed  ? "  failed"
                                           : "  time is up for the demo"));
    note("cash " + std::to_string(r.cash));
    // The service belongs to the engine and outlives this call, so it would otherwise go on
    // steering in later frames.
    engine.service<Autopilot>().set_enabled(false);
    return r;
}

}  // namespace rf
