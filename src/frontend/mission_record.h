// Best times and stars of the ring missions: recorded when a mission is won, shown on the completion
// dialog ("NEW BEST") and on the level-selection cards. The rule is in docs/progress.md.
#pragma once
#include <string>
#include <vector>

#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

namespace rf {

namespace mission_record {
// Preference keys of mission 1 to 10: the best flying time in tenths of a second, the most stars.
std::string best_time_key(int mission);
std::string stars_key(int mission);
// Stars for a win with this share of the mission clock left: 0.5 or more three, 0.25 two, else one.
int32_t stars_for(float share_left);
// Tenths of a second as "m:ss.t".
std::string format_time(int32_t tenths);
}  // namespace mission_record

// In the gameplay scene: times the flight (from the clock's start to the win, game time) and, when
// the mission manager reports the win, keeps it if it is the best and says so on the dialog.
class MissionRecord : public Component {
  public:
    Ref<Text> resultText;             // "TIME m:ss.t"
    Ref<SceneObject> newBest;         // shown on a new best time
    std::vector<Ref<UiImage>> stars;  // the stars this run earned, lit

    void on_frame() override;
    static void bind(TypeBuilder<MissionRecord>& t);

  private:
    void record();
    bool started_ = false, recorded_ = false;
    int32_t mission_ = 0;
    double limit_ = 0, flown_ = 0;
};

// On a level-selection card: its mission's best time and stars, read when the card is shown.
class LevelRecord : public Component {
  public:
    int32_t mission = 1;
    Ref<Text> bestTime;
    std::vector<Ref<UiImage>> stars;

    void on_enable() override;
    static void bind(TypeBuilder<LevelRecord>& t);
};

// Shows the player's cash ("$ n") on its own label while shown.
class CashDisplay : public Component {
  public:
    Ref<Text> label;

    void on_enable() override { on_frame(); }
    void on_frame() override;
    static void bind(TypeBuilder<CashDisplay>& t);
};

// Lit and unlit stars: the first `count` images gold, the rest dim.
void show_stars(const std::vector<Ref<UiImage>>& stars, int32_t count);

}  // namespace rf
