// The tutorial scene's prompts: the throttle prompt, the joystick prompt with its pause, the stick
// pulled down, and the pause before the last ring.
#include "aircraft/aircraft_handle.h"
#include "mission_fixture.h"
#include "platform/render/font.h"
#include "platform/render/render.h"
#include "support/overlay.h"

namespace rf {
namespace {

// Drives the tutorial through its prompts by setting the throttle, the stick and the number of
// rings, then checks which prompt objects are active and whether the helicopter controller is
// enabled. SetUp opens the scene and lets 0.2 s pass, so a test begins in a running scene. A pause
// here means that heli().enabled() is false while frames go on; it ends by itself after two
// seconds. The last test activates the prompts together and measures the overlay text drawn for
// them.
struct Tutorial : test::MissionTest {
    void SetUp() override {
        start(0, true);
        run(0.2);
    }
    bool prompt(const Ref<SceneObject>& o) { return o->active_in_hierarchy(); }
};

TEST_F(Tutorial, ThrottleHidesItsPromptThenTheJoystickPromptPausesTheFlightForTwoSeconds) {
    ASSERT_TRUE(prompt(heli().throtle_anim));
    throttle().set_value(0.1f);
    run(0.5);
    EXPECT_TRUE(prompt(heli().throtle_anim)) << "0.1 is not above 0.1";
    throttle().set_value(0.2f);
    frame();
    EXPECT_FALSE(prompt(heli().throtle_anim));
    // The joystick prompt is due 1.5 s after the throttle prompt goes. Stopping two frames short
    // and then running those two frames brackets the moment from both sides.
    run(1.5 - 2 * test::k_frame);
    EXPECT_TRUE(heli().enabled());
    EXPECT_FALSE(prompt(heli().joystick_anim));
    run(2 * test::k_frame);
    EXPECT_FALSE(heli().enabled());
    EXPECT_TRUE(prompt(heli().joystick_anim));
    EXPECT_TRUE(Aircraft_Handle::Instance()->isjoystickanionce);
    const Vec3 parked = object("Player").transform().position();
    run(2 - 2 * test::k_frame);
    EXPECT_EQ(object("Player").transform().position(), parked) << "the flight is not stepped";
    run(2 * test::k_frame);
    EXPECT_TRUE(heli().enabled());
}

TEST_F(Tutorial, PullingTheStickDownHidesTheJoystickPromptOnce) {
    throttle().set_value(0.5f);
    // 1.6 s is past the 1.5 s delay but inside the two-second pause, so the stick is read while
    // the flight stands still.
    run(1.6);
    ASSERT_TRUE(prompt(heli().joystick_anim));
    Aircraft_Handle::position = Vec2(0, -0.2f);
    frame();
    EXPECT_TRUE(prompt(heli().joystick_anim)) << "-0.2 is not below -0.2";
    Aircraft_Handle::position = Vec2(0, -0.3f);
    frame();
    EXPECT_FALSE(prompt(heli().joystick_anim));
    EXPECT_FALSE(Aircraft_Handle::Instance()->isjoystickanionce);
}

TEST_F(Tutorial, OneRingLeftPausesTheFlightForTwoSecondsWithItsPrompt) {
    auto rings = engine().find_all_with_tag("coin");
    ASSERT_EQ(rings.size(), 2u);
    // Two rings minus one leaves the last. The removal is immediate, so the very next frame
    // already finds a single ring.
    engine().destroy_immediate(rings[0]);
    frame();
    EXPECT_FALSE(heli().enabled());
    EXPECT_TRUE(prompt(heli().joystickright_anim));
    run(2 + test::k_frame);
    EXPECT_TRUE(heli().enabled());
    EXPECT_FALSE(prompt(heli().joystickright_anim));
    run(3);
    EXPECT_TRUE(heli().enabled()) << "only once";
}

TEST_F(Tutorial, PromptsAreOutlinedFitTheScreenAndNeverOverlapOneAnother) {
    HeliController& h = heli();
    const Ref<SceneObject> prompts[] = {h.throtle_anim, h.joystick_anim, h.joystickright_anim, h.ring_anim,
                                        h.ring_anim1};
    for (const Ref<SceneObject>& p : prompts) p->set_active(true);
    const auto font = Font::overlay();
    for (auto [w, h_px] : {std::pair{800, 480}, {1280, 720}, {2340, 1080}, {1080, 2340}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h_px);
        engine().service<Screen>().set_size(w, h_px);
        frame();
        const auto& items = engine().service<Renderer>().last_frame().overlay;
        std::vector<Rect> boxes;
        for (const Ref<SceneObject>& p : prompts) {
            const Text& label = *p->get_component<Text>();
            SCOPED_TRACE(label.text);
            // Items are matched by text, so the count of nine holds only while the prompts' texts
            // differ. The label is drawn after its outline, which makes drawn.back() the ink.
            std::vector<const OverlayText*> drawn;
            for (const OverlayItem& item : items)
                if (const auto* t = std::get_if<OverlayText>(&item); t && t->text == label.text)
                    drawn.push_back(t);
            ASSERT_EQ(drawn.size(), 9u) << "eight outline copies under the label";
            for (size_t i = 0; i + 1 < drawn.size(); ++i)
                EXPECT_GE(test::contrast(drawn[i]->color, drawn.back()->color), 7.0f)
                    << "outline against ink";
            const Rect r = drawn.back()->rect;
            const float width = font->measure(label.text, drawn.back()->size).x;
            EXPECT_LE(width, r.width) << "the line fits its label";
            // The line is centred in its label: 200 wide in a label 300 wide at x 100, it spans
            // 150 to 350. The screen check uses this inked width, the overlap check the whole
            // label.
            const Rect box{r.center().x - 0.5f * width, r.y, width, r.height};
            EXPECT_GE(box.x, 0);
            EXPECT_LE(box.x + box.width, float(w));
            EXPECT_GE(box.y, 0);
            EXPECT_LE(box.y + box.height, float(h_px));
            for (const Rect& other : boxes) EXPECT_FALSE(test::overlaps(r, other));
            boxes.push_back(r);
        }
    }
}

}  // namespace
}  // namespace rf
