// Ad networks: what their idle frame start costs, and delivering a burst of library events.
#include <benchmark/benchmark.h>

#include "platform/ads/ad_networks.h"
#include "platform/core/engine.h"

namespace {

// The ad networks' frame start with a few live objects and nothing due.
void BM_AdsIdleFrame(benchmark::State& state) {
    rf::Engine engine;
    auto& ads = engine.service<rf::AdNetworks>();
    auto banner = ads.google().create_banner_view("ca-app-pub-3940256099942544/6300978111",
                                                  rf::GoogleAdSize::smart_banner, rf::GoogleAdPosition::top);
    auto interstitial = ads.google().create_interstitial("ca-app-pub-3940256099942544/1033173712");
    interstitial->load_ad({});
    engine.step_frame(1.0 / 60);
    for (auto _ : state) ads.begin_frame();
}
BENCHMARK(BM_AdsIdleFrame);

// Loads answered in one frame start: simulated, no latency, each with one subscribed handler.
void BM_AdsDeliverLoads(benchmark::State& state) {
    rf::Engine engine;
    auto& ads = engine.service<rf::AdNetworks>();
    rf::AdsConfig config;
    config.google.app_id = "ca-app-pub-3940256099942544~3347511713";
    config.google.simulated.load_latency = 0;
    ads.configure(config);
    ads.set_mode(rf::AdMode::simulated);
    const int n = int(state.range(0));
    std::vector<std::shared_ptr<rf::GoogleInterstitialAd>> units;
    int loaded = 0;
    for (int i = 0; i < n; ++i) {
        units.push_back(ads.google().create_interstitial("ca-app-pub-3940256099942544/1033173712"));
        units.back()->on_ad_loaded.subscribe([&] { ++loaded; });
    }
    for (auto _ : state) {
        for (auto& u : units) u->load_ad({});
        ads.begin_frame();
    }
    benchmark::DoNotOptimize(loaded);
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(BM_AdsDeliverLoads)->Arg(1)->Arg(100);

}  // namespace
