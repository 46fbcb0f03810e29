// The aircraft flown is the one picked in the hangar: the same parts, shapes and colours in the
// menu's hangar and in both flying scenes.
#include <sstream>

#include "mission_fixture.h"
#include "platform/render/render.h"

namespace rf {
namespace {

struct SelectedAircraft : test::MissionTest {
    // Each part of a model as "path mesh colour position scale", relative to the model's root.
    static std::vector<std::string> parts(const SceneObject& model) {
        std::vector<std::string> out;
        for (const MeshRenderer* r : model.get_components_in_children<MeshRenderer>(true)) {
            const SceneObject& o = r->object();
            std::ostringstream line;
            line << o.path().substr(model.path().size()) << " " << r->mesh.name() << " " << r->color.r << ","
                 << r->color.g << "," << r->color.b << " " << o.transform().local_position().x << ","
                 << o.transform().local_position().y << "," << o.transform().local_position().z << " "
                 << o.transform().local_scale().x << "," << o.transform().local_scale().z;
            out.push_back(line.str());
        }
        return out;
    }
};

TEST_F(SelectedAircraft, TheHangarsModelIsTheOneFlownInTheMissionsAndTheTutorial) {
    ASSERT_TRUE(engine().service<Scenes>().load_now(1));
    frame();
    std::vector<std::vector<std::string>> hangar;
    for (const Ref<SceneObject>& plane : menumanager::Instance->planes) hangar.push_back(parts(*plane));
    ASSERT_EQ(hangar.size(), 3u);
    EXPECT_NE(hangar[0], hangar[1]) << "the aircraft differ";
    for (bool tutorial : {false, true})
        for (int picked = 0; picked < 3; ++picked) {
            SCOPED_TRACE(testing::Message()
                         << (tutorial ? "tutorial" : "mission 1") << ", aircraft " << picked);
            prefs().set_int("SelectedVehicle", picked);
            start(1, tutorial);
            int shown = -1;
            for (int i = 0; i < 3; ++i)
                if (gm().planes.at(size_t(i))->active_in_hierarchy()) {
                    EXPECT_EQ(shown, -1) << "one model only";
                    shown = i;
                }
            ASSERT_EQ(shown, picked);
            EXPECT_EQ(parts(*gm().planes.at(size_t(picked))), hangar.at(size_t(picked)));
        }
}

}  // namespace
}  // namespace rf
