// Best times and stars of a won mission: kept only when better, told on the completion dialog.
#include "frontend/mission_record.h"
#include "mission_fixture.h"
#include "platform/ui/text.h"

namespace rf {
namespace {

struct MissionRecordTest : test::MissionTest {
    // Flies mission 1 (a 30 s clock) for about `seconds` before its ring counts, then up to the dialog.
    // Returns the seconds the clock lost.
    double win_after(double seconds) {
        fly(1);
        run(seconds, 0.05);
        clear_rings();
        EXPECT_TRUE(run_until([] { return Game_Manager::isComplete; }, 1.1, 0.05));
        const double used = 30 - gm().timercontrol;
        run(1.5);
        EXPECT_TRUE(shown("Dialogs/CompleteDialog"));
        return used;
    }
    std::string result() { return object("Dialogs/CompleteDialog/Result").get_component<Text>()->text; }
    bool new_best() { return shown("Dialogs/CompleteDialog/NewBest"); }
    int32_t best() { return prefs().get_int(mission_record::best_time_key(1)); }
    int32_t stars() { return prefs().get_int(mission_record::stars_key(1)); }
    int lit_stars() {
        int n = 0;
        for (int i = 0; i < 3; ++i)
            n += object(("Dialogs/CompleteDialog/Star" + std::to_string(i)).c_str())
                     .get_component<UiImage>()
                     ->color.a == 1;
        return n;
    }
};

TEST_F(MissionRecordTest, AWinKeepsTheBestTimeAndTheMostStars) {
    // Slow: a third of the clock left, two stars, the first time is a best.
    double used = win_after(19);
    EXPECT_NEAR(best() / 10.0, used, 0.11);
    EXPECT_EQ(stars(), 2);
    EXPECT_EQ(lit_stars(), 2);
    EXPECT_TRUE(new_best());
    EXPECT_EQ(result(), "TIME " + mission_record::format_time(best()));

    // Faster: three stars and a new best.
    used = win_after(4);
    EXPECT_NEAR(best() / 10.0, used, 0.11);
    EXPECT_EQ(stars(), 3);
    EXPECT_TRUE(new_best());
    const int32_t fastest = best();

    // Slowest: one star this run, but the records keep the best of all.
    used = win_after(24);
    EXPECT_EQ(best(), fastest);
    EXPECT_EQ(stars(), 3);
    EXPECT_EQ(lit_stars(), 1);
    EXPECT_FALSE(new_best());
    EXPECT_EQ(result(), "TIME " + mission_record::format_time(int32_t(std::lround(used * 10))));
}

TEST_F(MissionRecordTest, TheTutorialAndALostMissionRecordNothing) {
    start(1, true);
    gm().skip();
    run(2);
    clear_rings();
    ASSERT_TRUE(run_until([] { return Game_Manager::isComplete; }, 1.1));
    run(1.5);
    EXPECT_FALSE(prefs().has_key(mission_record::best_time_key(1)));

    fly(1);
    run(2);
    Game_Manager::isFailed = true;
    run(3);
    EXPECT_FALSE(prefs().has_key(mission_record::best_time_key(1)));
    EXPECT_FALSE(prefs().has_key(mission_record::stars_key(1)));
}

}  // namespace
}  // namespace rf
