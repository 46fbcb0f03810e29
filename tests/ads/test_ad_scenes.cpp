// The ad object placed by scene files: fields set by name, kept alive across a scene load, and a
// later scene's duplicate lost at once.
#include <gtest/gtest.h>

#include "ads/ad_manager.h"
#include "ads/google_ads.h"
#include "platform/ads.h"
#include "platform/scenes.h"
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

}  // namespace
}  // namespace rf::test
