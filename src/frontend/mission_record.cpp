// Best times and stars of the ring missions, and the menu's cash display.
#include "frontend/mission_record.h"

#include <cmath>
#include <cstdio>

#include "frontend/menumanager.h"
#include "mission/game_manager.h"
#include "platform/services/prefs_service.h"

namespace rf {

namespace mission_record {

std::string best_time_key(int mission) {
    return "MissionBestTime" + std::to_string(mission);
}

std::string stars_key(int mission) {
    return "MissionStars" + std::to_string(mission);
}

int32_t stars_for(float share_left) {
    return share_left >= 0.5f ? 3 : share_left >= 0.25f ? 2 : 1;
}

std::string format_time(int32_t tenths) {
    // A negative time is shown as 0:00.0.
    if (tenths < 0) tenths = 0;
    char text[32];
    // 754 tenths give 754 / 600 = 1 minute, 75 % 60 = 15 seconds and 4 tenths, so "1:15.4".
    // Minutes are not wrapped into hours.
    std::snprintf(text, sizeof text, "%d:%02d.%d", tenths / 600, tenths / 10 % 60, tenths % 10);
    return text;
}

}  // namespace mission_record

namespace {
const Color k_lit{1, 0.85f, 0.2f, 1};
const Color k_unlit{0.55f, 0.6f, 0.75f, 0.35f};
}  // namespace

void show_stars(const std::vector<Ref<UiImage>>& stars, int32_t count) {
    // An unset image is skipped but keeps its place: a count of 2 lights elements 0 and 1 only.
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->color = int32_t(i) < count ? k_lit : k_unlit;
}

void MissionRecord::on_frame() {
    Game_Manager* manager = Game_Manager::Instance();
    // Tutorial flights are not timed, and once a win is recorded the component does nothing more.
    if (!manager || recorded_ || menumanager::isTutorial) return;
    if (!started_) {
        // The mission manager has set the clock on its start, before any frame.
        started_ = true;
        limit_ = manager->timercontrol;
        mission_ = engine().service<Prefs>().get_int("LevelLoad");
    }
    // Tested before time is added, so the frame that reports the win does not lengthen the flight.
    if (Game_Manager::isComplete) {
        record();
        return;
    }
    // The clock's own rule: it runs while the mission is under way (a rewarded extension included).
    if (Game_Manager::islevelstart && !Game_Manager::isFailed) flown_ += engine().clock().delta_time();
}

void MissionRecord::record() {
    // Set before the checks below, so a run that cannot be recorded is not tried again each frame.
    // The limit must be above 0 because it is a divisor further down.
    recorded_ = true;
    if (mission_ < 1 || mission_ > 10 || limit_ <= 0) return;
    Prefs& prefs = engine().service<Prefs>();
    // Rounded to the nearest tenth: 42.37 seconds become 424.
    const int32_t tenths = int32_t(std::lround(flown_ * 10));
    const std::string time_key = mission_record::best_time_key(mission_);
    // A first win counts as best; later an equal time does not, only a shorter one.
    const bool best = !prefs.has_key(time_key) || tenths < prefs.get_int(time_key);
    if (best) prefs.set_int(time_key, tenths);
    // Uses the unrounded time: 66 seconds flown of 120 leave a share of 0.45, which earns two
    // stars.
    const int32_t earned = mission_record::stars_for(float(1 - flown_ / limit_));
    const std::string star_key = mission_record::stars_key(mission_);
    // Stars and time are kept apart, each at its own best. The dialog below shows what this run
    // earned, even when more stars are stored.
    if (earned > prefs.get_int(star_key)) prefs.set_int(star_key, earned);
    if (resultText) resultText->text = "TIME " + mission_record::format_time(tenths);
    if (newBest) newBest->set_active(best);
    show_stars(stars, earned);
}

void MissionRecord::bind(TypeBuilder<MissionRecord>& t) {
    t.field("resultText", &MissionRecord::resultText)
        .field("newBest", &MissionRecord::newBest)
        .field("stars", &MissionRecord::stars);
}
RF_COMPONENT(MissionRecord)

void LevelRecord::on_enable() {
    const Prefs& prefs = engine().service<Prefs>();
    const std::string time_key = mission_record::best_time_key(mission);
    if (bestTime)
        bestTime->text = prefs.has_key(time_key)
                             ? "BEST " + mission_record::format_time(prefs.get_int(time_key))
                             : "NOT FLOWN";
    show_stars(stars, prefs.get_int(mission_record::stars_key(mission)));
}

void LevelRecord::bind(TypeBuilder<LevelRecord>& t) {
    t.field("mission", &LevelRecord::mission)
        .field("bestTime", &LevelRecord::bestTime)
        .field("stars", &LevelRecord::stars);
}
RF_COMPONENT(LevelRecord)

void CashDisplay::on_frame() {
    if (!label) return;
    std::string text = "$ " + std::to_string(engine().service<Prefs>().get_int("Cash"));
    // The cash is read each frame, so a purchase appears without any call to this component; the
    // label is written only when the amount changes.
    if (label->text != text) label->text = std::move(text);
}

void CashDisplay::bind(TypeBuilder<CashDisplay>& t) {
    t.field("label", &CashDisplay::label);
}
RF_COMPONENT(CashDisplay)

}  // namespace rf
