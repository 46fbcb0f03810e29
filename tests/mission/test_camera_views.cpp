// The camera views in flight: chase (the scene's follow camera), close and orbit, cycled by C, the
// pad's right shoulder or the HUD's camera button, remembered across runs; the end-of-mission
// camera is unchanged.
#include "mission_fixture.h"
#include "view/camera_cycle.h"

namespace rf {
namespace {

struct CameraViews : test::MissionTest {
    void SetUp() override {
        fly(2);
        run(0.2);
    }
    Transform& camera() { return object("MainCamera").transform(); }
    Transform& plane() { return object("Player").transform(); }
    CameraCycle& cycle() { return *object("MainCamera").get_component<CameraCycle>(); }
    void press(const char* key) {
        input().key(key, true);
        frame();
        input().key(key, false);
        frame();
    }
    // Where the camera stands from the aircraft: distance behind along its forward axis, height.
    std::pair<float, float> behind_and_above() {
        const Vec3 d = plane().position() - camera().position();
        return {glm::dot(d, glm::normalize(plane().forward())), -d.y};
    }
};

TEST_F(CameraViews, ChaseIsTheDefaultAndEachPressGoesToTheNextView) {
    EXPECT_EQ(cycle().view(), CameraCycle::chase);
    auto [behind, above] = behind_and_above();
    EXPECT_NEAR(behind, 24, 0.01);
    EXPECT_NEAR(above, 7, 0.01);

    press("c");
    EXPECT_EQ(cycle().view(), CameraCycle::close);
    std::tie(behind, above) = behind_and_above();
    EXPECT_NEAR(behind, 9, 0.01);
    EXPECT_NEAR(above, 2.5, 0.01);

    press("pad rightshoulder");
    EXPECT_EQ(cycle().view(), CameraCycle::orbit);
    const Vec3 first = camera().position() - plane().position();
    EXPECT_NEAR(std::hypot(first.x, first.z), 34, 0.01);
    EXPECT_NEAR(first.y, 9, 0.01);
    EXPECT_NEAR(glm::dot(camera().forward(), glm::normalize(-first)), 1, 1e-4) << "it looks at the aircraft";
    run(1);
    const Vec3 later = camera().position() - plane().position();
    EXPECT_NEAR(std::hypot(later.x, later.z), 34, 0.01);
    EXPECT_GT(glm::distance(first, later), 5) << "it goes round";

    tap("UICamera/HUD/Camera");
    EXPECT_EQ(cycle().view(), CameraCycle::chase);
    std::tie(behind, above) = behind_and_above();
    EXPECT_NEAR(behind, 24, 0.01);
}

TEST_F(CameraViews, TheChoiceIsRememberedAndTheCompletionViewStays) {
    press("c");
    press("c");
    EXPECT_EQ(prefs().get_int(CameraCycle::pref_key), CameraCycle::orbit);
    restart({});
    prefs().set_int(CameraCycle::pref_key, CameraCycle::orbit);
    fly(2);
    run(0.2);
    EXPECT_EQ(cycle().view(), CameraCycle::orbit);
    clear_rings();
    ASSERT_TRUE(run_until([] { return Game_Manager::isComplete; }, 3));
    frame();
    EXPECT_TRUE(object("CameraOnComplete").get_component<Camera>()->enabled());
    EXPECT_FALSE(object("MainCamera").get_component<Camera>()->enabled());
}

}  // namespace
}  // namespace rf
