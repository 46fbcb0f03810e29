/*
 * Drives two timed displays: a bar that fills with game time, and a countdown in real seconds that
 * ends in mission failure. Showing the countdown's panel starts the sequence; hiding it, or
 * accepting the rewarded video, stops it before the failure is set.
 */
#include "mission/outcome_components.h"

#include <algorithm>

#include "ads/ad_manager.h"
#include "ads/video_net_ads.h"
#include "mission/game_manager.h"

namespace rf {

void loadingbar::on_start() {
    loadbar->set_fill_amount(0);
}

// With loadtime 2, a frame of 0.1 s adds 0.05. The last step may go slightly past 1, after which
// the bar is left alone.
void loadingbar::on_frame() {
    if (loadbar->fill_amount() <= 1)
        loadbar->set_fill_amount(loadbar->fill_amount() + float(engine().clock().delta_time()) / loadtime);
}

void loadingbar::bind(TypeBuilder<loadingbar>& t) {
    RF_FIELDS(t, loadbar, loadtime);
    RF_METHODS(t, loadlevel);
}
RF_COMPONENT(loadingbar)

void TimeScript::on_enable() {
    text = object().get_component<Text>();
    start_sequence(startTime());
}

// A hidden panel has no countdown: a later showing starts a new one.
void TimeScript::on_disable() {
    stop_all_sequences();
}

// Takes seven real seconds in all: five for the digits 5 to 1, then two on zero. Only then does
// game time return to normal speed and the mission count as failed.
Sequence TimeScript::startTime() {
    for (int left = 5; left >= 1; --left) {
        text->text = "00 : 0" + std::to_string(left);
        co_await wait_real_seconds(1);
    }
    text->text = "00 : 00";
    co_await wait_real_seconds(2);
    engine().clock().set_time_scale(1);
    Game_Manager::Instance()->rewardedAdBG->get_component<Animator>()->set_trigger("show");
    Game_Manager::isFailed = true;
}

// Without a loaded video the press does nothing and the countdown runs on.
void TimeScript::OnButtonClick() {
    if (!VideoNetAds::Instance->isloadedRewardedVideoAd) return;
    stop_all_sequences();
    AdManager::Instance->RewardedVideo();
}

void TimeScript::bind(TypeBuilder<TimeScript>& t) {
    RF_FIELDS(t, text);
    RF_METHODS(t, OnButtonClick);
}
RF_COMPONENT(TimeScript)

}  // namespace rf
