// The Google mobile ads library: banner views, interstitials and rewarded ads.
#pragma once
#include <string>

#include "platform/ads/ad_unit.h"

namespace rf {

// Offers banners, interstitials and rewarded ads as AdUnit subclasses tagged with the Google
// network, and a GoogleMobileAds object that hands them out. A caller builds a GoogleAdRequest,
// gets an ad as a shared_ptr from a create method, attaches handlers to its events and passes the
// request to load_ad. A banner takes its size and position at construction, while the full-screen
// kinds need a separate show() once is_loaded() is true. Loading and showing return nothing, so
// outcomes arrive through the AdEvent members.
enum class GoogleAdSize { banner, smart_banner };  // smart: full screen width
enum class GoogleAdPosition { top, bottom };
template <>
struct EnumNames<GoogleAdPosition> {
    // A position added to the enum needs its pair here as well, or this table has no name for it.
    static constexpr std::pair<GoogleAdPosition, const char*> values[] = {
        {GoogleAdPosition::top, "top"}, {GoogleAdPosition::bottom, "bottom"}};
};

struct GoogleAdRequest {
    std::vector<std::string> test_devices;
    class Builder;
};
// Defined outside GoogleAdRequest because it holds one by value, which needs the complete type.
// Calls chain through the returned reference, and build() copies, so a builder can go on adding
// devices without changing requests already built.
class GoogleAdRequest::Builder {
  public:
    Builder& add_test_device(std::string id) {
        request_.test_devices.push_back(std::move(id));
        return *this;
    }
    GoogleAdRequest build() const { return request_; }

  private:
    GoogleAdRequest request_;
};

struct GoogleReward {
    std::string type;
    double amount = 0;
};

class GoogleBannerView : public AdUnit {
  public:
    GoogleBannerView(AdNetworks& n, std::string id, GoogleAdSize size, GoogleAdPosition position)
        : AdUnit(n, AdNetwork::google, AdKind::banner, std::move(id)), size_(size), position_(position) {}
    AdEvent<> on_ad_loaded;
    AdEvent<std::string> on_ad_failed_to_load;  // the network's message
    AdEvent<> on_ad_opening;
    AdEvent<> on_ad_closed;
    AdEvent<> on_ad_leaving_application;

    GoogleAdSize size() const { return size_; }
    GoogleAdPosition position() const { return position_; }
    // The banner appears at its position once it has loaded.
    void load_ad(const GoogleAdRequest& request);
    void destroy() { destroy_unit(); }

  private:
    // Size and position have no setters, so a different placement means creating another banner.
    GoogleAdSize size_;
    GoogleAdPosition position_;
};

class GoogleInterstitialAd : public AdUnit {
  public:
    GoogleInterstitialAd(AdNetworks& n, std::string id)
        : AdUnit(n, AdNetwork::google, AdKind::interstitial, std::move(id)) {}
    AdEvent<> on_ad_loaded;
    AdEvent<std::string> on_ad_failed_to_load;
    AdEvent<> on_ad_opening;
    AdEvent<> on_ad_closed;
    AdEvent<> on_ad_leaving_application;

    void load_ad(const GoogleAdRequest& request);
    bool is_loaded() const { return loaded(); }
    // Shows a loaded ad full screen; does nothing otherwise.
    void show();
    void destroy() { destroy_unit(); }
};

class GoogleRewardedAd : public AdUnit {
  public:
    GoogleRewardedAd(AdNetworks& n, std::string id)
        : AdUnit(n, AdNetwork::google, AdKind::rewarded, std::move(id)) {}
    AdEvent<> on_ad_loaded;
    AdEvent<std::string> on_ad_failed_to_load;
    AdEvent<> on_ad_opening;
    AdEvent<std::string> on_ad_failed_to_show;
    // The only event here that carries the type and amount; on_ad_closed has no payload to read a
    // reward from.
    AdEvent<GoogleReward> on_user_earned_reward;
    AdEvent<> on_ad_closed;

    void load_ad(const GoogleAdRequest& request);
    bool is_loaded() const { return loaded(); }
    void show();
};

class GoogleMobileAds {
  public:
    explicit GoogleMobileAds(AdNetworks& networks) : networks_(networks) {}
    // The completion callback runs at the next frame start.
    void initialize(std::function<void()> on_complete);
    bool initialized() const { return initialized_; }
    std::shared_ptr<GoogleBannerView> create_banner_view(std::string ad_unit_id, GoogleAdSize size,
                                                         GoogleAdPosition position);
    std::shared_ptr<GoogleInterstitialAd> create_interstitial(std::string ad_unit_id);
    std::shared_ptr<GoogleRewardedAd> create_rewarded_ad(std::string ad_unit_id);

  private:
    friend class AdNetworks;
    // Held by reference, so the AdNetworks object must outlive this one.
    AdNetworks& networks_;
    bool initialized_ = false;
};

}  // namespace rf
