// The Facebook Audience Network library: ad views and interstitials.
#pragma once
#include <string>

#include "platform/ads/ad_unit.h"

namespace rf {

enum class FacebookAdSize { banner_height_50, banner_height_90, rectangle_height_250 };
// Any other value may be stored; the adapter ignores it.
enum class FacebookAdPosition : int32_t { custom = 0, top = 1, bottom = 2 };
template <>
struct EnumNames<FacebookAdPosition> {
    static constexpr std::pair<FacebookAdPosition, const char*> values[] = {
        {FacebookAdPosition::custom, "custom"},
        {FacebookAdPosition::top, "top"},
        {FacebookAdPosition::bottom, "bottom"}};
};

class FacebookAdView : public AdUnit {
  public:
    FacebookAdView(AdNetworks& n, std::string id, FacebookAdSize size)
        : AdUnit(n, AdNetwork::facebook, AdKind::banner, std::move(id), true), size_(size) {}
    std::function<void()> did_load;
    std::function<void(const std::string&)> did_fail_with_error;
    std::function<void()> will_log_impression;
    std::function<void()> did_click;

    FacebookAdSize size() const { return size_; }
    // Callbacks are delivered only while this object lives.
    void register_object(SceneObject& owner) { register_with(owner); }
    void load_ad();
    // Shows a loaded banner at a named position or at a vertical coordinate (pixels from the top).
    bool show(FacebookAdPosition position);
    bool show(double y);
    void dispose() { destroy_unit(); }
    // Where it was last shown: a named position, or custom with y.
    FacebookAdPosition shown_position() const { return shown_position_; }
    double shown_y() const { return shown_y_; }

  private:
    FacebookAdSize size_;
    FacebookAdPosition shown_position_ = FacebookAdPosition::custom;
    double shown_y_ = 0;
};

class FacebookInterstitialAd : public AdUnit {
  public:
    FacebookInterstitialAd(AdNetworks& n, std::string id)
        : AdUnit(n, AdNetwork::facebook, AdKind::interstitial, std::move(id), true) {}
    std::function<void()> did_load;
    std::function<void(const std::string&)> did_fail_with_error;
    std::function<void()> will_log_impression;
    std::function<void()> did_click;
    std::function<void()> did_close;
    std::function<void()> activity_destroyed;

    void register_object(SceneObject& owner) { register_with(owner); }
    void load_ad();
    // False (and nothing shown) unless loaded.
    bool show();
    void dispose() { destroy_unit(); }
};

class AudienceNetwork {
  public:
    explicit AudienceNetwork(AdNetworks& networks) : networks_(networks) {}
    bool is_initialized() const { return initialized_; }
    void initialize() { initialized_ = true; }
    std::shared_ptr<FacebookAdView> create_ad_view(std::string placement_id, FacebookAdSize size);
    std::shared_ptr<FacebookInterstitialAd> create_interstitial(std::string placement_id);

  private:
    friend class AdNetworks;
    AdNetworks& networks_;
    bool initialized_ = false;
};

}  // namespace rf
