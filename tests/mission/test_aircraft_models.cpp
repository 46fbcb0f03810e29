// The three aircraft as the hangar shows them (the flying scenes place the same templates): each
// recognisably its own kind in its own colours, its control surfaces hung on their hinges, cheap
// enough to draw, and with nothing on them that could touch the flight.
#include <algorithm>
#include <array>
#include <map>

#include "aircraft/control_surface.h"
#include "mission_fixture.h"
#include "platform/render/render.h"

namespace rf {
namespace {

struct AircraftModels : test::MissionTest {
    std::vector<SceneObject*> planes;

    void SetUp() override {
        ASSERT_TRUE(engine().service<Scenes>().load_now(1));
        frame();
        for (const Ref<SceneObject>& plane : menumanager::Instance->planes) planes.push_back(plane.get());
        ASSERT_EQ(planes.size(), 3u);
    }
    SceneObject& part(const SceneObject& plane, const char* path) {
        return object((plane.path() + "/" + path).c_str());
    }
    static const MeshData& mesh_of(const SceneObject& o) {
        return *o.get_component<MeshRenderer>()->mesh.mesh();
    }
    // A part's vertices in the frame of `frame` (the model's own units: the hangar's scale drops out).
    static std::vector<Vec3> points(const SceneObject& o, const SceneObject& frame) {
        std::vector<Vec3> out;
        for (Vec3 p : mesh_of(o).positions)
            out.push_back(frame.transform().inverse_transform_point(o.transform().transform_point(p)));
        return out;
    }
    // The colour covering most of a part's surface, looked up in its texture as the renderer does.
    static Color main_colour(const SceneObject& o) {
        const MeshRenderer& r = *o.get_component<MeshRenderer>();
        const MeshData& m = *r.mesh.mesh();
        const Image& image = *r.texture.image();
        std::map<std::array<uint8_t, 3>, float> area;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                       c = m.positions[m.indices[i + 2]];
            const Vec2 uv = m.uvs[m.indices[i]];
            const int x = std::min(int(uv.x * float(image.width)), image.width - 1);
            const int y = std::min(int(uv.y * float(image.height)), image.height - 1);
            const uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
            area[{p[0], p[1], p[2]}] += glm::length(glm::cross(b - a, c - a));
        }
        const auto most = std::max_element(area.begin(), area.end(),
                                           [](const auto& x, const auto& y) { return x.second < y.second; });
        return {most->first[0] / 255.0f, most->first[1] / 255.0f, most->first[2] / 255.0f, 1};
    }
    // Heights where at least a fifth of the points lie, gaps of more than a unit apart: one per wing.
    static int levels(std::vector<float> ys) {
        std::sort(ys.begin(), ys.end());
        int found = 0;
        size_t start = 0;
        for (size_t i = 1; i <= ys.size(); ++i) {
            if (i < ys.size() && ys[i] - ys[i - 1] < 1.0f) continue;
            if (i - start >= ys.size() / 5) ++found;
            start = i;
        }
        return found;
    }
    // Directions the blade tips point in, seen along the propeller's axis.
    static int blades(const std::vector<Vec3>& points) {
        float reach = 0;
        for (Vec3 p : points) reach = std::max(reach, glm::length(Vec2(p)));
        std::vector<float> angles;
        for (Vec3 p : points)
            if (glm::length(Vec2(p)) > 0.8f * reach) angles.push_back(std::atan2(p.y, p.x) * k_rad_to_deg);
        std::sort(angles.begin(), angles.end());
        int count = 0;
        for (size_t i = 0; i < angles.size(); ++i) {
            const float gap =
                i + 1 < angles.size() ? angles[i + 1] - angles[i] : angles.front() + 360 - angles[i];
            if (gap > 40) ++count;
        }
        return count;
    }
};

TEST_F(AircraftModels, EachIsItsOwnKindInItsOwnColours) {
    enum Wing { high, two, low };
    struct Case {
        const char* kind;
        Wing wing;
        int blades;
        Color paint;
    };
    const Case cases[] = {{"trainer", high, 2, {0.95f, 0.95f, 0.95f, 1}},
                          {"biplane", two, 2, {0.8f, 0.1f, 0.1f, 1}},
                          {"racer", low, 3, {0.1f, 0.25f, 0.6f, 1}}};
    for (size_t i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        const SceneObject& plane = *planes[i];
        SCOPED_TRACE(c.kind);
        std::vector<float> wing;
        for (Vec3 p : points(part(plane, "WingR"), plane)) wing.push_back(p.y);
        // The body's middle where the wing's root chord meets it, between the gear legs.
        const Vec3 root =
            plane.transform().inverse_transform_point(part(plane, "WingR").transform().position());
        float bottom = 1e9f, top = -1e9f;
        for (Vec3 p : points(part(plane, "Fuselage"), plane))
            if (std::abs(p.x) < 0.5f && std::abs(p.z - root.z) < 1.0f) {
                bottom = std::min(bottom, p.y);
                top = std::max(top, p.y);
            }
        const float middle = (bottom + top) / 2;
        EXPECT_EQ(levels(wing), c.wing == two ? 2 : 1);
        if (c.wing == high) {
            EXPECT_GT(root.y, middle + 0.4f * (top - bottom)) << "on top of the cabin";
        }
        if (c.wing == low) {
            EXPECT_LT(root.y, middle) << "under the body";
        }
        EXPECT_EQ(blades(points(part(plane, "Propeller/Blades"), part(plane, "Propeller"))), c.blades);
        const Color paint = main_colour(part(plane, "Fuselage"));
        EXPECT_NEAR(paint.r, c.paint.r, 0.1f);
        EXPECT_NEAR(paint.g, c.paint.g, 0.1f);
        EXPECT_NEAR(paint.b, c.paint.b, 0.1f);
    }
}

TEST_F(AircraftModels, EveryControlSurfaceHangsOnItsHinge) {
    for (SceneObject* plane : planes) {
        const auto surfaces = plane->get_components_in_children<ControlSurface>(true);
        EXPECT_EQ(surfaces.size(), plane->name() == "Plane1" ? 6u : 4u) << "ailerons, elevator, rudder";
        for (const ControlSurface* s : surfaces) {
            const SceneObject& surface = s->object();
            const SceneObject& parent = *surface.parent();
            SCOPED_TRACE(surface.path());
            const std::vector<Vec3> beside = points(parent, parent);
            int hinge_points = 0;
            for (Vec3 local : mesh_of(surface).positions) {
                EXPECT_LT(local.z, 1e-3f) << "the surface lies behind its hinge";
                if (local.z < -1e-3f) continue;
                ++hinge_points;
                // Its front edge runs along the cut in the part it hangs from.
                const Vec3 p =
                    parent.transform().inverse_transform_point(surface.transform().transform_point(local));
                float nearest = 1e9f;
                for (Vec3 q : beside) nearest = std::min(nearest, glm::distance(p, q));
                EXPECT_LT(nearest, 0.15f) << "hinge point " << local.x << " " << local.y;
            }
            EXPECT_GE(hinge_points, 4);
        }
    }
}

TEST_F(AircraftModels, TheModelsAreCheapAndLeaveTheFlightAlone) {
    for (SceneObject* plane : planes) {
        SCOPED_TRACE(plane->name());
        size_t triangles = 0;
        for (const MeshRenderer* r : plane->get_components_in_children<MeshRenderer>(true))
            triangles += r->mesh.mesh()->indices.size() / 3;
        // The software renderer draws it twice a frame (with its shadow) at 60 frames a second.
        EXPECT_LT(triangles, 4000u);
        EXPECT_TRUE(plane->get_components_in_children<Collider>(true).empty())
            << "the flown root's box is the aircraft's only collider";
        EXPECT_EQ(plane->get_components_in_children<RigidBody>(true).size(), 3u)
            << "wings and tail fall apart";
    }
}

}  // namespace
}  // namespace rf
