// The flying scene's looks fitted to whichever aircraft is flown: the vapour leaves its wingtips, the
// boost smoke its tail, the exhaust stays hidden in its body, and the model shown once the engine
// stops in the air is the same aircraft.
#include <cmath>

#include "aircraft/aircraft_handle.h"
#include "mission_fixture.h"
#include "platform/render/render.h"

namespace rf {
namespace {

// An axis-aligned box grown point by point. It starts inside out, low above high, so the first
// point added sets both corners.
struct Box {
    Vec3 low{1e9f}, high{-1e9f};
    void add(Vec3 p) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
};

// Measures the aircraft in the player's own frame, where x runs from wingtip to wingtip and z from
// tail to nose, so the results don't depend on where it has flown or how it is turned.
struct AircraftFit : test::MissionTest {
    SceneObject& player() { return object("Player"); }
    // Finds a part of one of the flown models, numbered 0 to 2. `object` throws when the path
    // doesn't exist, so a renamed part fails the test with its path.
    SceneObject& part(int plane, const char* path) {
        return object(("Player/Models/Plane" + std::to_string(plane) + "/" + path).c_str());
    }
    // A part's mesh points in the player's frame.
    std::vector<Vec3> points(const SceneObject& o) {
        std::vector<Vec3> out;
        // Each vertex goes from the part's space to the world and from there into the player's.
        for (Vec3 p : o.get_component<MeshRenderer>()->mesh.mesh()->positions)
            out.push_back(player().transform().inverse_transform_point(o.transform().transform_point(p)));
        return out;
    }
    Box bounds(const SceneObject& o) {
        Box b;
        for (Vec3 p : points(o)) b.add(p);
        return b;
    }
    Vec3 local(const char* path) {
        return player().transform().inverse_transform_point(object(path).transform().position());
    }
    // The choice is stored before `fly` loads the scene, so each call starts a fresh scene with
    // that aircraft. The short run then lets it settle into flight.
    void fly_aircraft(int plane) {
        prefs().set_int("SelectedVehicle", plane);
        fly(2);
        run(0.2);
    }
};

TEST_F(AircraftFit, TrailsLeaveTheFlownAircraftsWingtipsAndTail) {
    for (int plane = 0; plane < 3; ++plane) {
        SCOPED_TRACE("aircraft " + std::to_string(plane));
        fly_aircraft(plane);
        // Confirms that the stored choice took effect before anything is measured against this
        // model.
        ASSERT_TRUE(shown(("Player/Models/Plane" + std::to_string(plane)).c_str()));
        for (const auto& [wing, trail, side] :
             {std::tuple{"WingL", "Player/WingtipL", -1.0f}, std::tuple{"WingR", "Player/WingtipR", 1.0f}}) {
            const Box b = bounds(part(plane, wing));
            const Vec3 at = local(trail);
            // The left wing ends at its lowest x, the right wing at its highest.
            const float tip = side < 0 ? b.low.x : b.high.x;
            EXPECT_NEAR(at.x, tip, 0.25f) << wing << " ends at x " << tip;
            // Height and depth need only fall within the wing's box, widened by 0.1.
            EXPECT_TRUE(at.y >= b.low.y - 0.1f && at.y <= b.high.y + 0.1f) << wing << " y " << at.y;
            EXPECT_TRUE(at.z >= b.low.z - 0.1f && at.z <= b.high.z + 0.1f) << wing << " z " << at.z;
        }
        const Box body = bounds(part(plane, "Fuselage"));
        const Vec3 smoke = local("Player/BoostSmoke");
        EXPECT_NEAR(smoke.x, 0, 1e-3f);
        // The tail is the body's lowest z, so the smoke must start behind it by less than one
        // unit: with a tail at -5, between -6 and -5.
        EXPECT_TRUE(smoke.z < body.low.z && smoke.z > body.low.z - 1)
            << "just behind the tail, at " << smoke.z << " against " << body.low.z;
        // The exhaust sphere sits where the body is wider than it all round.
        const SceneObject& exhaust = object("Player/Exhaust");
        const Vec3 centre = local("Player/Exhaust");
        // The scale is the sphere's diameter, hence the half.
        const float radius = 0.5f * exhaust.transform().local_scale().x;
        float closest = 1e9f;
        // Takes the body's vertices in the slice the sphere occupies along z and finds the one
        // closest to the sphere's centre line. With a radius of 0.5 it must be more than 0.55
        // away.
        for (Vec3 p : points(part(plane, "Fuselage")))
            if (std::abs(p.z - centre.z) < radius)
                closest = std::min(closest, glm::length(Vec2(p) - Vec2(centre)));
        EXPECT_GT(closest, radius + 0.05f) << "the exhaust shows through the body";
    }
}

TEST_F(AircraftFit, TheStalledModelIsTheFlownAircraft) {
    for (int plane = 0; plane < 3; ++plane) {
        SCOPED_TRACE("aircraft " + std::to_string(plane));
        fly_aircraft(plane);
        // Builds up speed at full throttle before the climb and the engine cut.
        throttle().set_value(1);
        run(2);
        Aircraft_Handle::position = Vec2(0, -1);  // pulled down: the nose rises
        heli().joyPos.y = -0.2f;
        frame();
        throttle().set_value(0);
        // Steps until the controller reports the fall, giving up after 12 seconds of game time.
        ASSERT_TRUE(run_until([&] { return heli().isGravity; }, 12));
        ASSERT_TRUE(shown("Player/Stalled"));
        ASSERT_FALSE(shown("Player/Models"));
        int stills = 0;
        // Counts the visible stills: exactly one may show, and the check after it makes sure it is
        // the flown one.
        for (int other = 0; other < 3; ++other)
            stills += shown(("Player/Stalled/Plane" + std::to_string(other)).c_str());
        EXPECT_EQ(stills, 1);
        const std::string still = "Player/Stalled/Plane" + std::to_string(plane);
        ASSERT_TRUE(shown(still.c_str()));
        // Both models use the same part paths, so each part can be looked up under either root,
        // even though the flown model is hidden by now.
        for (const char* path : {"Fuselage", "WingL", "WingR", "Tail", "Tail/Rudder", "Propeller/Blades"}) {
            const auto* flown = part(plane, path).get_component<MeshRenderer>();
            const auto* shown_part = object((still + "/" + path).c_str()).get_component<MeshRenderer>();
            ASSERT_TRUE(shown_part) << path;
            // Compares the mesh pointers themselves, so both models must share one mesh; an equal
            // copy would fail.
            EXPECT_EQ(shown_part->mesh.mesh(), flown->mesh.mesh()) << path;
            EXPECT_EQ(shown_part->texture.image(), flown->texture.image()) << path;
        }
    }
}

}  // namespace
}  // namespace rf
