// AdManager: the one place game code asks for ads; picks which network is asked first.
#pragma once
#include "platform/core/engine.h"

namespace rf {

class AdManager : public Component {
  public:
    static Ref<AdManager> Instance;

    void on_create() override;

    void Intrestitial_Facebook_First();
    void Intrestitial_Google_First();
    void Intrestitial_VideoNet_First();
    void Intrestitial_VideoNet_Admob();
    void RewardedVideo();
    void Google_Show_Banner();
    void Google_Hide_Banner();
    void Google_Show_Intrestitial();
    void Google_Show_RewardedAd();
    void FB_Show_Banner();
    void FB_Hide_Banner();
    void FB_Show_Intrestitial();
    void VideoNet_VideoAd();

    static void bind(TypeBuilder<AdManager>& t);
};

}  // namespace rf
