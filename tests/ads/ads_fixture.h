// A headless engine with the kept-alive ad object (AdManager and the three adapters), a mission
// manager stand-in that counts rewards and refusals, and the console's `ads` command.
#pragma once
#include <gtest/gtest.h>

#include <sstream>

#include "ads/ad_manager.h"
#include "ads/facebook_ads.h"
#include "ads/google_ads.h"
#include "ads/video_net_ads.h"
#include "mission/game_manager_outcome.h"
#include "platform/console/console_commands.h"
#include "platform/core/codec.h"
#include "platform/ui/canvas.h"
#include "support/spy.h"

namespace rf::test {

// Shaped like the mission manager as the adapters see it.
class OutcomeCounter : public Component, public GameManagerOutcome {
  public:
    int rewards = 0;
    int skips = 0;
    void on_create() override { game_manager::publish(*this, *this); }
    void RewardPlayer() override { ++rewards; }
    void OnAdskiped() override { ++skips; }
};

inline const char* const google_unit = "ca-app-pub-3940256099942544/1033173712";
inline const char* const google_app = "ca-app-pub-3940256099942544~3347511713";

struct AdsFixture : ::testing::Test {
    Engine engine;
    LogCapture log;
    AdNetworks& networks = engine.service<AdNetworks>();
    SceneObject* ad_object = nullptr;
    AdManager* manager = nullptr;
    GoogleAds* google = nullptr;
    FacebookAds* facebook = nullptr;
    VideoNetAds* video = nullptr;
    OutcomeCounter* mission = nullptr;

    // Ids come from the scene here; the game's configuration is left out.
    AdsFixture() {
        TypeRegistry::instance().reset_app_state();
        networks.configure({});
    }

    // The ad object as a scene would hold it, started: a full-screen canvas whose stretched child
    // carries the Facebook adapter, so that a turn of the screen resizes its rectangle.
    void build(bool with_ids = true) {
        ad_object = engine.create_object("AdManager");
        ad_object->add_component<Canvas>();
        manager = ad_object->add_component<AdManager>();
        google = ad_object->add_component<GoogleAds>();
        SceneObject* banner_area = engine.create_object("FacebookAds", ad_object);
        auto* rect = banner_area->add_component<UiRect>();
        rect->anchor_min = Vec2(0);
        rect->anchor_max = Vec2(1);
        rect->size_delta = Vec2(0);
        facebook = banner_area->add_component<FacebookAds>();
        video = ad_object->add_component<VideoNetAds>();
        if (with_ids) {
            google->bannerId = "ca-app-pub-3940256099942544/6300978111";
            google->intrestitialId = google_unit;
            google->rewardedId = "ca-app-pub-3940256099942544/5224354917";
            facebook->FB_BannerID = "1180423979384560_1180424439384514";
            facebook->FB_IntrestitialID = "1180423979384560_1180424596051165";
            video->gameId = "4417201";
            video->testMode = true;
            video->videoPlacement = "video";
            video->RewardVideoPlacement = "rewardedVideo";
        }
        mission = engine.create_object("GameManager")->add_component<OutcomeCounter>();
        step();
    }

    void step(int n = 1) { frames(engine, n); }

    // Runs `ads ARGS` (split at blanks) and returns the console's answer line.
    std::string ads(const std::string& line) {
        std::vector<std::string> args;
        std::istringstream in(line);
        for (std::string word; in >> word;) args.push_back(word);
        return console_commands().at("ads").run(engine, args).line();
    }
    // Delivers one library event and steps the frame that hands it to the game.
    void deliver(const std::string& line) {
        ASSERT_EQ(ads(line), "ok") << line;
        step();
    }
    Json state() { return networks.state(); }
    bool has_line(const std::string& text) const {
        for (auto& l : log.lines())
            if (l.text == text) return true;
        return false;
    }
    size_t lines_equal(const std::string& text) const {
        size_t n = 0;
        for (auto& l : log.lines()) n += l.text == text;
        return n;
    }
};

}  // namespace rf::test
