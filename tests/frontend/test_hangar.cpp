// The hangar (browsing, bars, buying, confirming) and the level selection (locks, cards, loads).
#include "menu_fixture.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "support/overlay.h"

namespace rf::test {
namespace {

constexpr const char* no_cash =
    "You do not have enough money to buy this plane.Play the game and try to earn some cash.";

struct Hangar : MenuTest {
    Hangar() { prefs().set_int("claimcash", 1); }

    // The menu, opened on the hangar through the main page.
    void open_hangar() {
        start_menu();
        tap(main_page + "/PlayButton");
    }
    // Gives the index when exactly one model is switched on. Any other count turns negative, -1
    // for none and -3 for two, so it cannot be mistaken for an aircraft and the failure message
    // tells how many were on.
    int plane_shown() {
        int shown_index = -1, count = 0;
        for (int i = 0; i < 3; ++i)
            if (shown_self("PlaneModel/Turntable/Plane" + std::to_string(i))) shown_index = i, ++count;
        return count == 1 ? shown_index : -count - 1;
    }
    // The order is speed, handling, acceleration, and the expected lists in the tests follow it.
    std::vector<float> bars() {
        std::vector<float> out;
        for (const char* bar : {"Speed", "Handling", "Acceleration"})
            out.push_back(component<UiImage>(hangar + "/Stats/" + bar + "/Track/Fill").fill_amount());
        return out;
    }
    std::string price() { return component<Text>(hangar + "/Stats/BuyPriceBg/Price").text; }
    std::string cash() { return component<Text>(hangar + "/CashBox/Cash").text; }
    // Looks at the button's own switch and not at its parents, so the answer does not depend on
    // whether the page around it is showing.
    bool buy_shown() { return shown_self(hangar + "/Stats/BuyButton"); }
    bool message_shown() { return shown_self(hangar + "/MessageBox"); }
    std::string message() { return component<Text>(hangar + "/MessageBox/Message").text; }
    // The name is a path below the hangar page, so nested buttons are given as "Stats/BuyButton".
    // As with any tap, one frame passes.
    void press(const char* button) { tap(hangar + "/" + button); }
};

TEST_F(Hangar, PlayShowsTheFreeAircraftWithItsBarsAndTheCash) {
    prefs().set_int("Cash", 200);
    open_hangar();
    EXPECT_TRUE(shown(hangar));
    EXPECT_TRUE(shown("PlaneModel"));
    EXPECT_EQ(plane_shown(), 0);
    EXPECT_EQ(bars(), (std::vector<float>{0.5f, 0.6f, 0.4f}));
    EXPECT_EQ(cash(), "$ 200");
    EXPECT_FALSE(buy_shown()) << "aircraft 0 never shows the buy button";
}

TEST_F(Hangar, BrowsingWrapsAroundBothEnds) {
    open_hangar();
    // Browsing starts at aircraft 0, so one step back lands on 2, the last of three, and the next
    // step forward returns to 0.
    press("PreviousButton");
    EXPECT_EQ(menu().vehicleCounter, 2);
    EXPECT_EQ(plane_shown(), 2);
    EXPECT_EQ(bars(), (std::vector<float>{0.75f, 0.8f, 0.75f}));
    EXPECT_EQ(price(), "2000");
    EXPECT_TRUE(buy_shown());
    press("NextButton");
    EXPECT_EQ(plane_shown(), 0);
    press("NextButton");
    EXPECT_EQ(plane_shown(), 1);
    EXPECT_EQ(bars(), (std::vector<float>{0.65f, 0.55f, 0.7f}));
    EXPECT_EQ(price(), "1000");
}

TEST_F(Hangar, AnAircraftWithoutABarRowKeepsTheBarsOfTheOneBefore) {
    open_hangar();
    press("NextButton");
    // Called directly because browsing stays within 0 to 2. There is no row 3, so the bars keep
    // the values of aircraft 1.
    menu().updateVehicleStats(3);
    EXPECT_EQ(bars(), (std::vector<float>{0.65f, 0.55f, 0.7f}));
}

TEST_F(Hangar, ConfirmingAnUnownedAircraftAsksToBuyItFirstForThreeSeconds) {
    open_hangar();
    press("NextButton");
    press("SelectButton");
    EXPECT_TRUE(message_shown());
    EXPECT_EQ(message(), "Buy Plane First");
    EXPECT_TRUE(shown(hangar));
    EXPECT_FALSE(shown(level_page));
    EXPECT_FALSE(prefs().has_key("SelectedVehicle"));
    // The tap has already used one frame, so this ends at about 2.92 s and the next run at about
    // 3.07 s, one on each side of the three seconds.
    run(2.9);
    EXPECT_TRUE(message_shown());
    run(0.15);
    EXPECT_FALSE(message_shown());
}

TEST_F(Hangar, ConfirmingAircraftZeroAlwaysSucceeds) {
    // Both values speak against aircraft 0, one marking it as not owned and the other naming a
    // different choice, so the result can only come from the confirmation itself.
    prefs().set_int("Vehicle 0", 0);
    prefs().set_int("SelectedVehicle", 2);
    open_hangar();
    press("SelectButton");
    EXPECT_EQ(prefs().get_int("SelectedVehicle"), 0);
    EXPECT_TRUE(shown(level_page));
    EXPECT_FALSE(shown(hangar));
    EXPECT_FALSE(shown("PlaneModel"));
}

TEST_F(Hangar, BuyingAtExactlyThePriceLeavesNoCashAndOwnsTheAircraft) {
    prefs().set_int("Cash", 1000);
    open_hangar();
    press("NextButton");
    // Kept to show that the purchase, which redraws the price, the button and the cash, leaves the
    // bars as they were.
    const std::vector<float> before = bars();
    press("Stats/BuyButton");
    EXPECT_EQ(prefs().get_int("Cash"), 0);
    EXPECT_EQ(prefs().get_int("Vehicle 1"), 1);
    EXPECT_FALSE(buy_shown());
    EXPECT_FALSE(shown_self(hangar + "/Stats/BuyPriceBg"));
    EXPECT_EQ(cash(), "$ 0");
    EXPECT_EQ(bars(), before);
    press("SelectButton");
    EXPECT_EQ(prefs().get_int("SelectedVehicle"), 1);
    EXPECT_TRUE(shown(level_page));
}

TEST_F(Hangar, OneUnitShortShowsTheLongMessageAndWritesNothing) {
    // Aircraft 2 costs 2000, so this is the largest amount that must still be refused; the test
    // above covers the smallest that is enough for aircraft 1.
    prefs().set_int("Cash", 1999);
    open_hangar();
    press("PreviousButton");
    press("Stats/BuyButton");
    EXPECT_EQ(message(), no_cash);
    EXPECT_TRUE(message_shown());
    EXPECT_EQ(prefs().get_int("Cash"), 1999);
    EXPECT_FALSE(prefs().has_key("Vehicle 2"));
    EXPECT_TRUE(buy_shown());
    run(3.05);
    EXPECT_FALSE(message_shown());
}

TEST_F(Hangar, TwoMessagesInARowAreClosedByTheFirstClose) {
    open_hangar();
    press("NextButton");
    press("SelectButton");
    // The first message is due to close at 3 s and the second, opened a second later, at about 4
    // s. The next run ends near 3.08 s, when just the first close has happened.
    run(1);
    press("Stats/BuyButton");
    EXPECT_EQ(message(), no_cash);
    run(2.05);
    EXPECT_FALSE(message_shown()) << "the first close hides the box for both";
    // The box is put back by hand so that the second close, still waiting, has something to hide.
    // The run after this ends at about 4.08 s.
    object(hangar + "/MessageBox").set_active(true);
    run(1);
    EXPECT_FALSE(message_shown()) << "the second close still runs";
}

TEST_F(Hangar, BrowsingClosesTheMessage) {
    open_hangar();
    press("NextButton");
    press("SelectButton");
    press("NextButton");
    EXPECT_FALSE(message_shown());
}

TEST_F(Hangar, APriceThatIsNotAPlainNumberIsReportedAndBuysNothing) {
    prefs().set_int("Cash", 5000);
    open_hangar();
    press("NextButton");
    // Changed on the live menu for the aircraft on display. The cash would cover the leading 1000,
    // so a parser that stopped at the space would sell the aircraft.
    menu().vehiclePrices[1] = "1000 coins";
    press("Stats/BuyButton");
    EXPECT_TRUE(log.contains("menumanager.vehiclePrices[1]: \"1000 coins\" is not a plain decimal integer"));
    EXPECT_EQ(prefs().get_int("Cash"), 5000);
    EXPECT_FALSE(prefs().has_key("Vehicle 1"));
}

TEST_F(Hangar, LessCashMsgHidesAndEmptiesTheMessageBox) {
    open_hangar();
    press("NextButton");
    press("SelectButton");
    menu().LessCashMsg();
    EXPECT_FALSE(message_shown());
    EXPECT_EQ(message(), "");
}

TEST_F(Hangar, BackGoesToTheMainPageAndTheLevelsBackToTheHangar) {
    open_hangar();
    // Aircraft 0 can be confirmed without buying, which makes it the shortest way to the level
    // page.
    press("SelectButton");
    tap(level_page + "/BackButton");
    EXPECT_TRUE(shown(hangar));
    EXPECT_TRUE(shown("PlaneModel"));
    EXPECT_FALSE(shown(level_page));
    press("BackButton");
    EXPECT_TRUE(shown(main_page));
    EXPECT_FALSE(shown(hangar));
    EXPECT_FALSE(shown("PlaneModel"));
}

TEST_F(Hangar, TheAircraftOnDisplayStartsAtZeroWhateverIsSelected) {
    // The aircraft is both selected and owned, so neither a missing purchase nor an empty
    // preference can explain a display that starts at 0.
    prefs().set_int("SelectedVehicle", 2);
    prefs().set_int("Vehicle 2", 1);
    open_hangar();
    EXPECT_EQ(menu().vehicleCounter, 0);
    EXPECT_EQ(plane_shown(), 0);
}

struct LockCase {
    int lock_level;
    int hidden;  // locks of missions 2 .. hidden + 1 are gone
};

class Locks : public Hangar, public ::testing::WithParamInterface<LockCase> {};

TEST_P(Locks, FollowTheLastFirstClear) {
    // Stored before the menu loads, since the locks are opened during its start. With 4 stored,
    // missions 2 to 5 are open and 6 to 10 stay locked.
    prefs().set_int("LockLevel", GetParam().lock_level);
    start_menu();
    for (int mission = 2; mission <= 10; ++mission) {
        const std::string lock =
            level_page + "/LevelList/Content/Mission" + std::to_string(mission) + "/Lock";
        EXPECT_EQ(shown_self(lock), mission > GetParam().hidden + 1) << "mission " << mission;
    }
}

// The last case goes one past the nine locks there are, for missions 2 to 10, and must open the
// same nine as the case before it.
INSTANTIATE_TEST_SUITE_P(Menu, Locks,
                         ::testing::Values(LockCase{0, 0}, LockCase{4, 4}, LockCase{9, 9}, LockCase{10, 9}));

TEST_F(Hangar, ASceneWithTooFewLocksIsToldWhichOneIsMissing) {
    start_menu();
    // Lock n belongs to mission n + 2, so eight elements end with mission 9. A stored value of 9
    // asks for elements 0 to 8, and the missing one is reported after the others have been opened.
    menu().LockLevels.resize(8);
    prefs().set_int("LockLevel", 9);
    menu().UnLockingLevels();
    EXPECT_TRUE(log.contains("menumanager.LockLevels: no element 8 (the scene gives 8)"));
    EXPECT_FALSE(shown_self(level_page + "/LevelList/Content/Mission9/Lock"))
        << "the locks it has still open";
}

TEST_F(Hangar, ALockedCardTakesNoTap) {
    start_menu();
    object(main_page).set_active(false);
    object(level_page).set_active(true);
    const std::string card = level_page + "/LevelList/Content/Mission2";
    // The tap is aimed at the card's centre but lands on the lock, so no mission is written.
    SceneObject* hit = engine().service<Ui>().click_at(centre_of(card));
    EXPECT_EQ(hit, &object(card + "/Lock")) << "the lock covers the card";
    step();
    EXPECT_FALSE(prefs().has_key("LevelLoad"));
}

TEST_F(Hangar, LocksLeaveTheMissionNumbersInViewAndTheTitlesReadable) {
    start_menu();
    object(main_page).set_active(false);
    object(level_page).set_active(true);
    run(0.5);  // past the page's fade-in
    const auto& items = engine().service<Renderer>().last_frame().overlay;
    const char* const titles[] = {"Harbour Rings", "Coastal Run", "Hill Hopper",
                                  "Balloon Hunt",  "Valley Pass", "Ridge Racer",
                                  "Storm Front",   "Island Loop", "Grand Tour"};
    for (int mission = 2; mission <= 10; ++mission) {
        SCOPED_TRACE(mission);
        ASSERT_TRUE(shown(level_page + "/LevelList/Content/Mission" + std::to_string(mission) + "/Lock"));
        // The size of the list stands for "not found", and the two ASSERT_LT checks below turn it
        // into a failure before either index is used.
        size_t number = items.size(), title = items.size();
        for (size_t i = 0; i < items.size(); ++i)
            if (const auto* t = std::get_if<OverlayText>(&items[i])) {
                // The digits alone could match another text on the page, so the size picks out the
                // large mission number.
                if (t->text == std::to_string(mission) && t->size > 60) number = i;
                if (t->text == titles[mission - 2]) title = i;
            }
        ASSERT_LT(number, items.size());
        ASSERT_LT(title, items.size());
        const Rect digits = test::screen_rect(items[number]);
        // Starts after the number, since an item later in the list is drawn on top of it. Quads
        // that are almost transparent are passed over because they do not hide the digits.
        for (size_t i = number + 1; i < items.size(); ++i) {
            const auto* q = std::get_if<OverlayQuad>(&items[i]);
            if (q && q->color.a > 0.05f) {
                EXPECT_FALSE(test::overlaps(q->rect, digits)) << "a quad over the number";
            }
        }
        EXPECT_GE(test::label_contrast(items, title, Color{0, 0, 0, 1}), 3.0f) << titles[mission - 2];
    }
}

TEST_F(Hangar, ACardWritesItsMissionAndLoadsTheGameplayScene) {
    open_hangar();
    press("SelectButton");
    // The cards' names count from 1, as the stored mission does, while levelselection counts from
    // 0; the test below passes 9 and finds mission 10.
    tap(level_page + "/LevelList/Content/Mission1");
    EXPECT_EQ(prefs().get_int("LevelLoad"), 1);
    EXPECT_TRUE(shown(canvas + "Loading"));
    EXPECT_FALSE(shown(level_page));
    EXPECT_TRUE(reach_scene(2));
    EXPECT_TRUE(engine().find("Scene2"));
}

TEST_F(Hangar, CardNineWritesMissionTenAndEveryCardLoadsTheSameScene) {
    prefs().set_int("LockLevel", 9);
    start_menu();
    menu().levelselection(9);
    EXPECT_EQ(prefs().get_int("LevelLoad"), 10);
    EXPECT_TRUE(reach_scene(2));
}

TEST_F(Hangar, AnIndexOutsideTheCardsWritesNoMission) {
    start_menu();
    // Cards run from 0 to 9, so 10 is the first index outside them. The mission is left unwritten,
    // but the gameplay scene is loaded all the same.
    menu().levelselection(10);
    EXPECT_FALSE(prefs().has_key("LevelLoad"));
    EXPECT_TRUE(reach_scene(2));
}

}  // namespace
}  // namespace rf::test
