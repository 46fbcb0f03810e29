// The ad object placed by scene files: fields set by name, kept alive across a scene load, and a
// later scene's duplicate lost at once.
#include <gtest/gtest.h>

#include <thread>

#include "ads/ad_manager.h"
#include "ads/google_ads.h"
#include "platform/ads/ad_networks.h"
#include "platform/console/console_commands.h"
#include "platform/scene/scenes.h"
#include "support/spy.h"

namespace rf::test {
namespace {

TEST(AdScenes, TheAdObjectSurvivesSceneLoadsAndADuplicateGoes) {
    TypeRegistry::instance().reset_app_state();
    Engine engine;
    Scenes& scenes = engine.service<Scenes>();
    scenes.set_root(std::string(RF_SOURCE_DIR) + "/tests/ads/fixtures");
    ASSERT_TRUE(scenes.load_file_now("scenes/splash.json"));
    frames(engine, 1);
    AdManager* first = AdManager::Instance.get();
    ASSERT_TRUE(first);
    GoogleAds* google = GoogleAds::Instance.get();
    EXPECT_EQ(google->intrestitialId, "ca-app-pub-3940256099942544/1033173712");

    ASSERT_TRUE(scenes.load_file_now("scenes/menu.json"));
    frames(engine, 2);
    EXPECT_EQ(AdManager::Instance.get(), first);
    EXPECT_EQ(GoogleAds::Instance.get(), google);
    int ad_objects = 0;
    engine.for_each_object([&](SceneObject& o) {
        ad_objects += o.name() == "AdManager";
        return true;
    });
    EXPECT_EQ(ad_objects, 1);
    EXPECT_EQ(engine.service<AdNetworks>().state()["google"]["interstitial"]["id"],
              "ca-app-pub-3940256099942544/1033173712");
    EXPECT_TRUE(engine.find_any("CrossPromotion/One")->active_self() !=
                engine.find_any("CrossPromotion/Two")->active_self());
}

TEST(AdScenes, ABackgroundLoadWaitsUntilTheFullScreenAdIsGone) {
    TypeRegistry::instance().reset_app_state();
    Engine engine;
    Scenes& scenes = engine.service<Scenes>();
    scenes.set_root(std::string(RF_SOURCE_DIR) + "/tests/ads/fixtures");
    ASSERT_TRUE(scenes.load_now(0));
    frames(engine, 1);
    auto& console = console_commands().at("ads");
    ASSERT_TRUE(console.run(engine, {"google", "interstitial", "loaded"}).ok);
    frames(engine, 1);
    AdManager::Instance->Google_Show_Intrestitial();
    ASSERT_TRUE(engine.game_held());
    scenes.set_minimum_load_frames(0);  // as on desktop: activate as soon as the worker is done
    auto load = scenes.load_async(1);
    // Give the worker every chance to finish while the ad is up.
    for (int i = 0; i < 2000; ++i) {
        std::this_thread::yield();
        frames(engine, 1);
    }
    EXPECT_FALSE(load->done());
    EXPECT_FALSE(engine.find_any("CrossPromotion"));
    ASSERT_TRUE(console.run(engine, {"google", "interstitial", "closed"}).ok);
    for (int i = 0; i < 1000000 && !load->done(); ++i) {
        std::this_thread::yield();  // the worker may still be reading
        frames(engine, 1);
    }
    EXPECT_TRUE(load->done());
    EXPECT_TRUE(engine.find_any("CrossPromotion"));
}

}  // namespace
}  // namespace rf::test
