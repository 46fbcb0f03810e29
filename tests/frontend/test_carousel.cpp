// The challenge carousel of the menu: snapping, stepping with wrap-around, card scaling, the
// per-card state and buttons, and playing a card through the scene loader.
#include "frontend/scroll_rect_snap.h"
#include "frontend/slider_mgr.h"
#include "menu_fixture.h"
#include "platform/ui/ui.h"

namespace rf::test {
namespace {

const std::string carousel = challenge_page + "/Carousel";
std::string card(int i) {
    return carousel + "/Content/Card" + std::to_string(i);
}

struct Carousel : MenuTest {
    // Stored in the constructor so that the value is in place before a test loads the menu and its
    // first frame reads the preferences.
    Carousel() { prefs().set_int("claimcash", 1); }

    // The menu with the carousel page shown but not yet started.
    void show_page() {
        // The pages are switched directly instead of by taps, because a tap also runs a frame and
        // the page's start would then be over before the test could look.
        start_menu();
        object(main_page).set_active(false);
        object(challenge_page).set_active(true);
    }
    void open() {
        show_page();
        step();
    }
    ScrollRectSnap& snap() { return component<ScrollRectSnap>(carousel); }
    ScrollView& view() { return component<ScrollView>(carousel); }
    float position() { return view().horizontal_normalized_position(); }
    float scale(int i) { return object(card(i)).transform().local_scale().x; }
    // Steps to page `page` with the next button and lets the glide finish.
    void go_to(int page) {
        // Moves forward only, so a lower page is reached by wrapping past page 5, and a page
        // outside 0 to 5 would keep the loop running for ever. Each frame covers a fifth of what
        // is left, so 40 frames leave about 0.00003 of a 0.2 step, well inside the 1e-4 the tests
        // allow.
        while (snap().index != page) {
            snap().NextItem();
            step(40);
        }
    }
};

TEST(FindNearest, ScansUpwardAndKeepsTheLowerIndexOnATie) {
    const std::vector<float> points{0, 0.2f, 0.4f, 0.6f, 0.8f, 1};
    struct Case {
        float f;
        int32_t index;
    } cases[] = {{0, 0}, {0.28f, 1}, {0.32f, 2}, {-3, 0}, {7, 5}, {0.9f, 4}};
    for (const Case& c : cases) EXPECT_EQ(ScrollRectSnap::FindNearest(c.f, points), c.index) << c.f;
    // An empty list also gives 0, so the result alone does not prove that there is a point to
    // read.
    EXPECT_EQ(ScrollRectSnap::FindNearest(0.5f, {}), 0);
    EXPECT_EQ(ScrollRectSnap::FindNearest(0.5f, {0.5f, 0.5f}), 0);
    // These values are exact in binary, so the ties are real ones: 0.25 is equally far from 0 and
    // from 0.5, and the lower index is kept.
    EXPECT_EQ(ScrollRectSnap::FindNearest(0.25f, {0, 0.5f, 1}), 0);
    EXPECT_EQ(ScrollRectSnap::FindNearest(0.75f, {0, 0.5f, 1}), 1);
}

TEST_F(Carousel, StartSwitchesInertiaOffAndLaysOutSixSnapPositions) {
    open();
    EXPECT_FALSE(view().inertia);
    // Six pages have five gaps between them, so a step is 1 / 5 of the scroll range.
    EXPECT_FLOAT_EQ(snap().stepSize, 0.2f);
    ASSERT_EQ(snap().points.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(snap().points[i], 0.2f * float(i));
    EXPECT_EQ(snap().targetH, 0) << "the start snaps once, to the first page";
    EXPECT_EQ(snap().index, 0);
}

struct SnapCase {
    float released;
    float target;
};

class Snap : public Carousel, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(Snap, ADragReleasedBetweenPagesGlidesToTheNearest) {
    open();
    step(30);
    // The order matters: OnDrag stops the running glide so that the position set next is kept, and
    // DragEnd then picks the target from that position. Released at 0.28, the nearest page is 0.2
    // and the first frame moves to 0.264.
    snap().OnDrag();
    view().set_horizontal_normalized_position(GetParam().released);
    snap().DragEnd();
    EXPECT_FLOAT_EQ(snap().targetH, GetParam().target);
    step();
    // Elasticity 0.1 and speed 2: a fifth of the way per frame.
    EXPECT_NEAR(position(), GetParam().released + (GetParam().target - GetParam().released) * 0.2f, 1e-4);
    step(60);
    EXPECT_NEAR(position(), GetParam().target, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Menu, Snap, ::testing::Values(SnapCase{0.28f, 0.2f}, SnapCase{0.32f, 0.4f}));

TEST_F(Carousel, ADragStopsTheGlide) {
    open();
    snap().NextItem();
    step();
    snap().OnDrag();
    // Read after OnDrag, part of the way through the glide, so any frame that still moved the view
    // would show as a difference.
    const float held = position();
    step(10);
    EXPECT_FALSE(snap().LerpH);
    EXPECT_FLOAT_EQ(position(), held);
}

TEST_F(Carousel, NextOnTheLastPageJumpsToTheFirstInOneFrame) {
    open();
    go_to(5);
    EXPECT_NEAR(position(), 1, 1e-4);
    snap().NextItem();
    // The press sets the target at once, and the next frame then covers the whole distance from 1
    // to 0, where an ordinary step would cover a fifth of it.
    EXPECT_EQ(snap().targetH, 0);
    EXPECT_EQ(snap().scrollSpeedLst, 5);
    step();
    EXPECT_NEAR(position(), 0, 1e-4);
    EXPECT_EQ(snap().index, 0);
}

TEST_F(Carousel, PreviousOnTheFirstPageJumpsToTheLastInOneFrame) {
    open();
    step(30);
    snap().PreviousItem();
    EXPECT_EQ(snap().targetH, 1);
    step();
    EXPECT_NEAR(position(), 1, 1e-4);
    EXPECT_EQ(snap().index, 5);
}

TEST_F(Carousel, TwoPressesDuringAGlideAimTwoPagesOn) {
    open();
    step(30);
    snap().NextItem();
    step();
    snap().NextItem();
    // After one frame the view is only at 0.04, whose nearest page is still the first. The second
    // press therefore has to count from where the first one aimed, 0.2, to arrive at 0.4.
    EXPECT_FLOAT_EQ(snap().targetH, 0.4f);
    step(60);
    EXPECT_EQ(snap().index, 2);
}

TEST_F(Carousel, TheCurrentCardGrowsAndTheOthersShrinkByAThirdOfTheWayEachFrame) {
    show_page();
    step();
    // The first frame scales with the index the component starts with (1).
    EXPECT_NEAR(scale(1), 1 + (1.7f - 1) * 0.3f, 1e-5);
    EXPECT_NEAR(scale(0), 1 + (0.75f - 1) * 0.3f, 1e-5);
    // Kept because both cards now turn round: the current index has become 0, so card 1 goes from
    // 1.21 back to 1.072 and card 0 from 0.925 up to 1.1575.
    const float one = scale(1), zero = scale(0);
    step();
    EXPECT_NEAR(scale(1), one + (0.75f - one) * 0.3f, 1e-5);
    EXPECT_NEAR(scale(0), zero + (1.7f - zero) * 0.3f, 1e-5);
    step(60);
    EXPECT_NEAR(scale(0), 1.7f, 1e-3);
    for (int i = 1; i < 6; ++i) EXPECT_NEAR(scale(i), 0.75f, 1e-3) << i;
}

TEST_F(Carousel, TheStepButtonsAndTheMissionTextFollowTheCurrentCard) {
    open();
    // Going upward means that go_to needs one step per page and does not wrap. The step buttons
    // disappear at the ends, so the wrap-around tests call NextItem and PreviousItem directly.
    for (int page = 0; page < 6; ++page) {
        go_to(page);
        EXPECT_EQ(shown(challenge_page + "/BackItem"), page != 0) << page;
        EXPECT_EQ(shown(challenge_page + "/NextItem"), page != 5) << page;
        for (int i = 0; i < 6; ++i) EXPECT_EQ(shown_self(card(i) + "/Info"), i == page) << page << " " << i;
    }
}

TEST_F(Carousel, TheStepButtonsAreTheSceneButtons) {
    open();
    step(30);
    tap(challenge_page + "/NextItem");
    EXPECT_FLOAT_EQ(snap().targetH, 0.2f);
    step(60);
    tap(challenge_page + "/BackItem");
    EXPECT_FLOAT_EQ(snap().targetH, 0);
}

TEST_F(Carousel, NothingOpensWithoutACompletedMission) {
    open();
    // The unlocked value is read again at every step, so a visit to each page gives the cards
    // every chance to open before they are checked.
    for (int page = 0; page < 6; ++page) go_to(page);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(shown_self(card(i) + "/Open")) << i;
        EXPECT_TRUE(shown_self(card(i) + "/Locked")) << i;
    }
}

TEST_F(Carousel, EveryCardBelowTheUnlockedIndexShowsOpenWhileTheCurrentOneStaysTheOnePlayed) {
    prefs().set_int("levelUnlock", 3);
    open();
    // With 3 stored, cards 0 to 2 are open and 3 to 5 locked. One page from each group is visited,
    // since the state of a card must not depend on which one is current.
    for (int page : {0, 5}) {
        SCOPED_TRACE(page);
        go_to(page);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(shown_self(card(i) + "/Open"), i < 3) << i;
            EXPECT_EQ(shown_self(card(i) + "/Locked"), i >= 3) << i;
        }
    }
    EXPECT_FALSE(shown_self(card(1) + "/Info")) << "only the current card offers its play button";
}

TEST_F(Carousel, TheUnlockedValueIsReadAgainAtEveryStep) {
    open();
    // Written after the page has started, so the frames that follow leave the cards as they were
    // until NextItem reads the value again.
    prefs().set_int("levelUnlock", 7);
    step(5);
    EXPECT_FALSE(shown_self(card(0) + "/Open")) << "read at start only";
    snap().NextItem();
    step(40);
    EXPECT_TRUE(shown_self(card(1) + "/Open"));
}

TEST_F(Carousel, PlayingCardThreeLoadsBuildIndexFiveThroughTheLoader) {
    prefs().set_int("levelUnlock", 7);
    open();
    go_to(3);
    // The difference is compared, since clicks played earlier in the scene may still be among the
    // voices that are counted.
    const int before = clicks();
    tap(card(3) + "/Info/Play");
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_TRUE(shown(challenge_page + "/LoadingImage"));
    EXPECT_EQ(sliderMgr::levelIndex, 5);
    EXPECT_TRUE(shown("LoadingSlider"));
    EXPECT_TRUE(reach_scene(5));
    EXPECT_TRUE(engine().find("Scene5"));
    // The new scene is in at this point but the loader may still be there; it takes one more frame
    // to go.
    step();
    EXPECT_EQ(engine().find_any("LoadingSlider"), nullptr) << "the loader goes once the new scene is in";
}

TEST_F(Carousel, ALockedCardHidesItsPlayButtonUnderTheLock) {
    open();
    // hit only asks what lies under the point, while click_at also presses it. The lock is what
    // the point meets, and the press finds nothing to click, so the play button below stays
    // untouched.
    SceneObject* hit = engine().service<Ui>().hit(centre_of(card(0) + "/Info/Play"));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit, &object(card(0) + "/Locked"));
    EXPECT_EQ(engine().service<Ui>().click_at(centre_of(card(0) + "/Info/Play")), nullptr);
    step();
    EXPECT_EQ(sliderMgr::levelIndex, 1);
}

TEST_F(Carousel, ThePageIsLeftForTheMainPage) {
    open();
    tap(challenge_page + "/BackButton");
    EXPECT_TRUE(shown(main_page));
    EXPECT_FALSE(shown(challenge_page));
}

}  // namespace
}  // namespace rf::test
