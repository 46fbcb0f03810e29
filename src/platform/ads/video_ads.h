// The video-ad network's library: one initialization, placements shown by name, four callbacks.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_unit.h"

namespace rf {

enum class VideoShowResult : int32_t { failed = 0, skipped = 1, finished = 2 };
template <>
struct EnumNames<VideoShowResult> {
    static constexpr std::pair<VideoShowResult, const char*> values[] = {
        {VideoShowResult::failed, "failed"},
        {VideoShowResult::skipped, "skipped"},
        {VideoShowResult::finished, "finished"}};
};

// Receives the library's four callbacks; dropped once its owner component is gone.
struct VideoAdsListener {
    Ref<Component> owner;
    std::function<void(const std::string& placement)> ready;
    std::function<void(const std::string& placement)> did_start;
    std::function<void(const std::string& placement, VideoShowResult result)> did_finish;
    std::function<void(const std::string& message)> did_error;
};

class VideoAds {
  public:
    explicit VideoAds(AdNetworks& networks) : networks_(networks) {}
    void add_listener(VideoAdsListener listener);
    void initialize(std::string game_id, bool test_mode);
    bool is_initialized() const { return initialized_; }
    bool is_ready(const std::string& placement) const;
    // Shows a ready placement full screen; an unready one reports an error to the listeners.
    void show(const std::string& placement);

  private:
    friend class AdNetworks;
    struct Placement {
        std::string id;
        bool ready = false;
        bool loading = false;
        uint64_t load_serial = 0;
    };
    Placement& placement(const std::string& id);
    void clear() {
        listeners_.clear();
        placements_.clear();
        game_id_.clear();
        initialized_ = test_mode_ = false;
        showing_.clear();
    }
    const Placement* find(const std::string& id) const;
    AdNetworks& networks_;
    std::vector<VideoAdsListener> listeners_;
    std::vector<Placement> placements_;
    std::string game_id_;
    bool test_mode_ = false;
    bool initialized_ = false;
    std::string showing_;  // the placement on screen, or empty
    uint64_t show_serial_ = 0;
};

}  // namespace rf
