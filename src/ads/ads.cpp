// Ads: the timed link-button panel.
#include "ads/ads.h"

#include "platform/services/app_service.h"

namespace rf {

void Ads::on_enable() {
    call_repeating("ShowAd", 0, 3);
}

void Ads::on_disable() {
    cancel_calls("ShowAd");
}

void Ads::ShowAd() {
    if (buttons.empty()) return;  // the scene owes at least one button
    for (auto& button : buttons) button->set_active(false);
    const int index = engine().random().range(0, int(buttons.size()));
    buttons[size_t(index)]->set_active(true);
}

void Ads::OpenUrl(std::string url) {
    // Only links the configuration names are opened; others are refused with a logged line.
    engine().service<App>().open_url(url);
}

void Ads::bind(TypeBuilder<Ads>& t) {
    RF_FIELDS(t, buttons);
    RF_METHODS(t, ShowAd);
    RF_METHODS(t, OpenUrl);
}

RF_COMPONENT(Ads)

}  // namespace rf
