// The real gameplay scene, started headless on a chosen mission, with helpers to reach its parts.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "ads/video_net_ads.h"
#include "aircraft/heli_controller.h"
#include "frontend/menumanager.h"
#include "mission/game_manager.h"
#include "platform/ads/ad_networks.h"
#include "platform/core/engine.h"
#include "platform/scene/scenes.h"
#include "platform/services/app_service.h"
#include "platform/services/input.h"
#include "platform/services/prefs_service.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"

namespace rf::test {

constexpr double k_frame = 1.0 / 60;

struct MissionTest : ::testing::Test {
    std::unique_ptr<Engine> engine_ptr = std::make_unique<Engine>(EngineOptions{});

    MissionTest() { fresh_app(); }

    Engine& engine() { return *engine_ptr; }
    Prefs& prefs() { return engine().service<Prefs>(); }
    Input& input() { return engine().service<Input>(); }
    Clock& clock() { return engine().clock(); }
    Game_Manager& gm() { return *Game_Manager::Instance(); }
    HeliController& heli() { return *HeliController::Instance(); }

    // A fresh app with other options (screen size, data folder).
    void restart(EngineOptions options) {
        engine_ptr.reset();
        engine_ptr = std::make_unique<Engine>(std::move(options));
        fresh_app();
    }

    // App state as at a fresh start, with the video network's ids of the game's configuration.
    void fresh_app() {
        TypeRegistry::instance().reset_app_state();
        const VideoNetworkConfig& video = engine().service<App>().config().video;
        AdsConfig ads;
        ads.video.game_id = video.game_id;
        ads.video.test_mode = video.test_mode;
        ads.video.video_placement = video.video_placement;
        ads.video.rewarded_placement = video.rewarded_placement;
        engine().service<AdNetworks>().configure(ads);
    }

    // Loads the gameplay scene on `mission` ("LevelLoad"), or the tutorial scene, and runs the
    // first frame, in which its components start.
    void start(int mission, bool tutorial = false) {
        prefs().set_int("LevelLoad", mission);
        menumanager::isTutorial = tutorial;
        ASSERT_TRUE(engine().service<Scenes>().load_now(tutorial ? 3 : 2)) << "mission " << mission;
        frame();
    }

    // Ends the intro now, as the skip control does.
    void fly(int mission) {
        start(mission);
        gm().skip();
    }

    SceneObject& object(const char* path) {
        SceneObject* found = engine().find_any(path);
        if (!found) throw std::runtime_error(std::string("no object ") + path);
        return *found;
    }
    bool shown(const char* path) { return object(path).active_in_hierarchy(); }
    Slider& throttle() { return *object("UICamera/HUD/Throttle").get_component<Slider>(); }
    Slider& fuel_gauge() { return *object("UICamera/HUD/FuelGauge").get_component<Slider>(); }

    void frame(double dt = k_frame) { engine().step_frame(dt); }
    void run(double seconds, double dt = k_frame) {
        for (int i = 0, n = int(std::lround(seconds / dt)); i < n; ++i) engine().step_frame(dt);
    }
    // Runs frames until `done` or `seconds` pass; false when it never happened.
    template <class F>
    bool run_until(F done, double seconds, double dt = k_frame) {
        for (int i = 0, n = int(std::lround(seconds / dt)); i < n; ++i) {
            engine().step_frame(dt);
            if (done()) return true;
        }
        return false;
    }
    // A tap in the middle of a widget, through hit testing, as a finger would do it: whatever lies
    // on top there gets it.
    void tap(const char* path) {
        const Rect r = object(path).get_component<UiRect>()->rect();
        const Vec2 middle{r.x + r.width / 2, r.y + r.height / 2};
        input().touch(0, TouchPhase::began, middle);
        frame();
        input().touch(0, TouchPhase::ended, middle);
        frame();
    }
    void press_back() {
        input().key("escape", true);
        frame();
        input().key("escape", false);
        frame();
    }

    // Removes every ring of the active layout, as if all were passed.
    void clear_rings() {
        for (SceneObject* ring : engine().find_all_with_tag("coin")) engine().destroy_immediate(ring);
    }

    // The video network reports its placement ready, as `ads videonet ready PLACEMENT` does.
    void video_ready(const std::string& placement) {
        Result<void> done = engine().service<AdNetworks>().script({"videonet", "ready", placement});
        ASSERT_TRUE(done) << done.error().text();
    }
    // The rewarded placement: the scene's, else the configured one.
    std::string rewarded_placement() {
        const std::string& own = VideoNetAds::Instance->RewardVideoPlacement;
        return own.empty() ? engine().service<AdNetworks>().config().video.rewarded_placement : own;
    }
    void rewarded_ready() { video_ready(rewarded_placement()); }
};

inline void expect_near(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace rf::test
