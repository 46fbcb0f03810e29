// The radar and the speedometer dial of the gameplay scene, read from the GUI pass's draw list.
#include <cmath>

#include "mission_fixture.h"
#include "platform/render/gui.h"
#include "platform/render/render.h"
#include "view/radar_system_new.h"
#include "view/speedometer.h"

namespace rf {
namespace {

// Checks the radar and the dial by what they draw: quads are picked out by their image, and their
// rectangles, rotations and colours are compared with figures worked out from the screen size and
// the components' own settings. The Radar fixture removes the scene's rings and places its own at
// known offsets from the player. The Dial fixture gives the rigid body a velocity and runs one
// frame. A setting or ring shows up in the draw list only after a frame, so each test changes
// things first, steps, and then reads.
struct Instruments : test::MissionTest {
    // Identity is by image, not by name, and the quads come back as copies in draw order, so they
    // stay valid when the next frame replaces the list.
    std::vector<OverlayQuad> quads_of(const TextureRef& texture) {
        std::vector<OverlayQuad> found;
        for (const OverlayItem& item : engine().service<Gui>().draw_list())
            if (auto* q = std::get_if<OverlayQuad>(&item); q && q->texture == texture.image())
                found.push_back(*q);
        return found;
    }
    // All six coefficients are compared, so a right angle about a wrong pivot also fails: the
    // pivot shows only in tx and ty.
    static void expect_rotation(const Affine2& m, float degrees, Vec2 pivot) {
        const Affine2 r = Affine2::rotation_about(degrees, pivot);
        for (float Affine2::*f :
             {&Affine2::a, &Affine2::b, &Affine2::c, &Affine2::d, &Affine2::tx, &Affine2::ty})
            EXPECT_NEAR(m.*f, r.*f, 1e-3);
    }
};

// ---- radar ----

struct Radar : Instruments {
    RadarSystemNew& radar() { return *object("Player/Radar").get_component<RadarSystemNew>(); }
    TextureRef ring_blip() { return radar().Navtexture.at(0); }
    Vec3 player() { return object("Player").transform().position(); }
    void SetUp() override {
        fly(1);
        // With the mission's own rings gone, every ring blip found belongs to a ring the test has
        // placed.
        clear_rings();
        heli().rot = Vec3(0);  // the controller sets the aircraft's rotation every frame
        frame();
    }
    // The offset is added to the player's position at the time of the call. The tag is what makes
    // the radar show the object with the first navigation texture.
    SceneObject* ring_at(Vec3 offset) {
        SceneObject* o = engine().create_object("TestRing");
        o->set_tag("coin");
        o->transform().set_position(player() + offset);
        return o;
    }
    // Middle of the radar's square, which is both the player's place on the map and the pivot for
    // its rotations.
    Vec2 centre() { return radar().inposition + Vec2(0.5f * radar().Size); }
};

TEST_F(Radar, SizeAndOffsetComeFromTheScreenAndAlignmentPlacesTheSquare) {
    const float s = 1280 / 8.5f;
    EXPECT_FLOAT_EQ(radar().Size, s);
    EXPECT_EQ(radar().PositionOffset, Vec2(0, -720 * 0.55f));
    // Corners are given before PositionOffset is added. With s about 150.6, RightTop starts at
    // 1280 - 150.6 - 75 = 1054.4, and the offset then moves it up by 396; the right-hand margin of
    // 75 applies to that corner alone.
    const std::pair<Alignment, Vec2> cases[] = {
        {Alignment::None, {0, 0}},
        {Alignment::LeftTop, {0, 0}},
        {Alignment::RightTop, {1280 - s - 75, 0}},
        {Alignment::LeftBot, {0, 720 - s}},
        {Alignment::RightBot, {1280 - s, 720 - s}},
        {Alignment::MiddleTop, {640 - 0.5f * s, s}},
        {Alignment::MiddleBot, {640 - 0.5f * s, 720 - s}},
    };
    for (auto [alignment, corner] : cases) {
        SCOPED_TRACE(int(alignment));
        radar().PositionAlignment = alignment;
        frame();
        test::expect_near(Vec3(radar().inposition, 0), Vec3(corner + radar().PositionOffset, 0), 1e-3f);
    }
    // A value outside the enumeration matches no case, so the position of the last valid alignment
    // has to remain.
    radar().PositionAlignment = Alignment(9);
    const Vec2 before = radar().inposition;
    frame();
    EXPECT_EQ(radar().inposition, before) << "an unknown alignment leaves it";
}

TEST_F(Radar, TheScenesRadarIsOnTheScreen) {
    const Vec2 at = radar().inposition;
    EXPECT_GE(at.x, 0);
    EXPECT_GE(at.y, 0);
    EXPECT_LE(at.x + radar().Size, 1280);
    EXPECT_LE(at.y + radar().Size, 720);
}

TEST_F(Radar, BlipsSitByTheirOffsetOverTheScaleWithThePlayerInTheMiddle) {
    radar().MapRotation = false;
    ring_at({40, 0, 80});
    frame();
    const float scale = radar().Scale, size = radar().Size;
    auto blips = quads_of(ring_blip());
    ASSERT_EQ(blips.size(), 1u);
    // This reduces to the centre plus offset / scale, with y falling as z grows, so that ahead is
    // up. At a scale of 2 the ring would sit 20 pixels right of the centre and 40 above it.
    const Vec2 n =
        radar().inposition + Vec2((40 + size * scale * 0.5f) / scale, (size * scale * 0.5f - 80) / scale);
    const float w = float(ring_blip().width()), h = float(ring_blip().height());
    // The divisor for the blip's size never drops below one: zooming out shrinks blips, zooming in
    // does not enlarge them.
    const float s = std::max(scale, 1.0f);
    EXPECT_NEAR(blips[0].rect.x, n.x - (w / s) * 0.5f, 1e-3);
    EXPECT_NEAR(blips[0].rect.y, n.y - (h / s) * 0.5f, 1e-3);
    // The drawn size comes from the screen width, 1280 x 0.05 = 64 pixels before the division,
    // while the corner above is shifted by half of the image's own size.
    EXPECT_NEAR(blips[0].rect.width, 1280 * 0.05f / s, 1e-3);
    EXPECT_NEAR(blips[0].rect.height, 1280 * 0.05f / s, 1e-3);
}

TEST_F(Radar, AltitudeCountsOnlyInTheRangeTest) {
    radar().MapRotation = false;
    radar().Scale = 1;
    // The range test uses the full distance in space and includes its limit: 50 above passes, 50.5
    // below does not.
    radar().Distance = 50;
    ring_at({0, 50, 0});
    ring_at({0, -50.5f, 0});
    frame();
    auto blips = quads_of(ring_blip());
    ASSERT_EQ(blips.size(), 1u) << "exactly at the range is in; beyond it is out";
    const float w = float(ring_blip().width());
    EXPECT_NEAR(blips[0].rect.x, centre().x - w * 0.5f, 1e-3) << "straight above draws at the centre";
}

TEST_F(Radar, ABlipTouchingTheRimIsNotDrawn) {
    radar().MapRotation = false;
    radar().Scale = 1;
    // The range is made large so that only the rim test can reject a ring.
    radar().Distance = 1000;
    const float half = float(ring_blip().width() / 2);
    const float limit = 0.5f * radar().Size - half;  // d + half width must stay below half the size
    // One ring is a hundredth of a pixel inside the limit and the other exactly on it, which shows
    // that the comparison is strict.
    ring_at({limit - 0.01f, 0, 0});
    ring_at({0, 0, -limit});
    frame();
    auto blips = quads_of(ring_blip());
    ASSERT_EQ(blips.size(), 1u);
    // The rejected ring would be drawn straight below the centre, its left edge half an image to
    // the left, so an edge right of the centre tells which one survived.
    EXPECT_GT(blips[0].rect.x, centre().x) << "the one inside the rim, to the right";
}

TEST_F(Radar, ScaleAtOrBelowZeroBecomesOneAndAHalfScaleKeepsFullSizeBlips) {
    for (float bad : {0.0f, -2.0f}) {
        radar().Scale = bad;
        frame();
        // The correction is written back to the field itself, not just applied while drawing.
        EXPECT_EQ(radar().Scale, 1);
    }
    radar().MapRotation = false;
    radar().Scale = 0.5f;
    radar().Distance = 1000;
    ring_at({10, 0, 0});
    frame();
    auto blips = quads_of(ring_blip());
    ASSERT_EQ(blips.size(), 1u);
    const float w = float(ring_blip().width());
    // Positions do follow a scale below one: 10 units become 20 pixels. The blip keeps its 64
    // pixels instead of growing to 128.
    EXPECT_NEAR(blips[0].rect.x, centre().x + 10 / 0.5f - w * 0.5f, 1e-3);
    EXPECT_NEAR(blips[0].rect.width, 1280 * 0.05f, 1e-3);
}

TEST_F(Radar, WithShowOffOnlyTheBackgroundIsDrawn) {
    // The ring is near enough to be drawn with Show on, as the heading test below proves with the
    // same offset, so its absence here is due to the flag.
    ring_at({10, 0, 10});
    radar().Show = false;
    frame();
    EXPECT_EQ(quads_of(radar().NavBG).size(), 1u);
    EXPECT_TRUE(quads_of(ring_blip()).empty());
    EXPECT_TRUE(quads_of(radar().NavCompass).empty());
}

TEST_F(Radar, HeadingUpTurnsTheBlipsAndNorthUpTurnsTheCompass) {
    ring_at({10, 0, 10});
    // The heading goes through the controller, since it would overwrite a rotation set on the
    // transform.
    heli().rot = Vec3(0, 30, 0);
    for (bool heading_up : {true, false}) {
        SCOPED_TRACE(heading_up ? "heading up" : "north up");
        radar().MapRotation = heading_up;
        frame();
        auto blips = quads_of(ring_blip());
        auto compass = quads_of(radar().NavCompass);
        ASSERT_EQ(blips.size(), 1u);
        ASSERT_EQ(compass.size(), 1u);
        // Exactly one of the two layers turns in each mode. For a heading of 30 degrees, heading
        // up turns the blips by -30 and leaves the compass; north up leaves the blips and turns
        // the compass by +30.
        expect_rotation(blips[0].transform, heading_up ? -30.0f : 0.0f, centre());
        expect_rotation(compass[0].transform, heading_up ? 0.0f : 30.0f, centre());
        EXPECT_NEAR(compass[0].color.a, radar().Alpha, 1e-6);
    }
}

// ---- speedometer ----

// On a 5:3 screen, the widest on which the dial's square of 0.15 W from 0.75 H fits.
constexpr float k_w = 1200, k_h = 720;

// At 1200 x 720 the dial starts at 540, 540 and its side is 180, so it ends exactly at the bottom
// edge and needs no shrinking. The formulas in these tests can therefore use 0.15 of the width
// directly.
struct Dial : Instruments {
    speedometer& dial() { return *object("Player").get_component<speedometer>(); }
    RigidBody& body() { return *object("Player").get_component<RigidBody>(); }
    std::string label() { return object("UICamera/HUD/Speed").get_component<Text>()->text; }
    // Centre of the dial's square: 540 + 90 = 630 in both directions.
    Vec2 pivot() { return {0.45f * k_w + 0.075f * k_w, 0.75f * k_h + 0.075f * k_w}; }
    void SetUp() override {
        restart({.screen_width = int(k_w), .screen_height = int(k_h)});
        fly(1);
        run(0.2);
    }
    // One frame with the body moving at `speed` units a second.
    void frame_at(float speed) {
        // The velocity must be in place before the step, because label and needle take their
        // figures from it during that frame.
        body().set_velocity({0, 0, speed});
        body().freeze_all = false;
        frame();
    }
};

TEST_F(Dial, AtRestTheLabelReadsZeroAndTheNeedleStandsAtTheStopAngle) {
    frame_at(0);
    EXPECT_EQ(label(), "0.000");
    auto needle = quads_of(dial().needleTex);
    ASSERT_EQ(needle.size(), 1u);
    // The stop angle is read from the component, so this holds for whatever angle the scene gives
    // it.
    expect_rotation(needle[0].transform, dial().stopAngle, pivot());
    auto face = quads_of(dial().dialTex);
    ASSERT_EQ(face.size(), 1u);
    EXPECT_NEAR(face[0].rect.x, 0.45f * k_w, 1e-3);
    EXPECT_NEAR(face[0].rect.y, 0.75f * k_h, 1e-3);
    EXPECT_NEAR(face[0].rect.width, 0.15f * k_w, 1e-3);
}

TEST_F(Dial, TheAircraftFlownByTheControllerShowsItsSpeedOnTheLabelAndTheNeedle) {
    throttle().set_value(1);
    run(3);
    const float flown = 30 * heli().speed;  // units a second, as the controller moves it
    ASSERT_GT(flown, 20);
    // Nothing here sets the body's velocity by hand: it has to match the motion the controller
    // gives the aircraft, or the instruments would have nothing to show.
    EXPECT_NEAR(glm::length(body().velocity()), flown, 0.02f * flown);
    frame();
    // The label is velocity x 3.6 x frame time x 10. With a frame of 1/60 s that is 0.6 per unit
    // of speed, so 30 units a second would read 18.
    const double expected = double(flown) * 3.6 * test::k_frame * 10;
    EXPECT_NEAR(std::stod(label()), expected, 0.03 * expected);
    auto needle = quads_of(dial().needleTex);
    ASSERT_EQ(needle.size(), 1u);
    const float t = std::clamp(dial().speedMov / dial().topSpeed, 0.0f, 1.0f);
    // Without this guard a needle stuck at the stop angle could pass the rotation check.
    ASSERT_GT(t, 0.1f);
    expect_rotation(needle[0].transform, dial().stopAngle + (dial().topSpeedAngle - dial().stopAngle) * t,
                    pivot());
}

TEST_F(Dial, TheControllersNeedleTurnsAboutTheCentreOfAFaceDrawnUnderIt) {
    throttle().set_value(1);
    run(2);
    const auto& items = engine().service<Renderer>().last_frame().overlay;
    const Rect face = object("UICamera/HUD/NeedleFace").get_component<UiRect>()->gui_rect();
    const Color ink = object("UICamera/HUD/Needle").get_component<UiImage>()->color;
    // The list's size stands for "not found", which the two assertions after the loop rely on.
    size_t face_at = items.size(), needle_at = items.size();
    for (size_t i = 0; i < items.size(); ++i)
        if (const auto* q = std::get_if<OverlayQuad>(&items[i])) {
            // The face is recognised by its rectangle and the needle by its colour. The loop runs
            // to the end, so the last match counts for each.
            if (q->rect == face) face_at = i;
            if (q->color == ink) needle_at = i;
        }
    ASSERT_LT(face_at, items.size());
    ASSERT_LT(needle_at, items.size());
    EXPECT_LT(face_at, needle_at) << "the face lies under the needle";
    const auto& drawn = std::get<OverlayQuad>(items[needle_at]);
    // The needle turns about the middle of its left edge, so that point, mapped through the quad's
    // transform, has to land on the face's centre.
    const Vec2 hub = drawn.transform.apply({drawn.rect.x, drawn.rect.y + 0.5f * drawn.rect.height});
    EXPECT_NEAR(hub.x, face.center().x, 0.5f);
    EXPECT_NEAR(hub.y, face.center().y, 0.5f);
    // Turned clockwise on screen by 200 x speed degrees (the map also holds the canvas's scale).
    const float turned = glm::degrees(std::atan2(drawn.transform.b, drawn.transform.a));
    // The remainder drops whole turns. A speed of 1.9 asks for 380 degrees, which atan2 reports as
    // 20; the difference of -360 then counts as zero.
    EXPECT_NEAR(std::remainder(turned - 200 * heli().speed, 360.0f), 0, 0.1f);
}

TEST_F(Dial, TheSquareShrinksOnlyWhereItWouldLeaveTheScreen) {
    // The side is the smaller of 0.15 of the width and 0.25 of the height, the room left below
    // 0.75 H. 1280 x 720 would give 192 but has room for 180; 1024 x 768 has room for 192 and
    // keeps 153.6.
    struct Case {
        int w, h;
        float side;
    } cases[] = {{800, 480, 120},   {1024, 768, 153.6f}, {1200, 720, 180}, {1280, 720, 180},
                 {2340, 1080, 270}, {2520, 1080, 270},   {1080, 2340, 162}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        // The size changes while the scene runs, so the dial has to be laid out anew in the next
        // frame without a reload.
        engine().service<Screen>().set_size(c.w, c.h);
        frame();
        auto face = quads_of(dial().dialTex);
        auto needle = quads_of(dial().needleTex);
        ASSERT_EQ(face.size(), 1u);
        ASSERT_EQ(needle.size(), 1u);
        EXPECT_NEAR(face[0].rect.x, 0.45f * float(c.w), 1e-3);
        EXPECT_NEAR(face[0].rect.y, 0.75f * float(c.h), 1e-3);
        EXPECT_NEAR(face[0].rect.width, c.side, 1e-3);
        EXPECT_NEAR(face[0].rect.height, c.side, 1e-3);
        EXPECT_LE(face[0].rect.y + face[0].rect.height, float(c.h) + 1e-3f);
        // The needle scales with the square, not with the screen: 0.4 x 0.15 W gives the 0.06 W of
        // the unshrunk dial.
        EXPECT_NEAR(needle[0].rect.width, 0.4f * c.side, 1e-3) << "0.06 W where the square fits";
    }
}

TEST_F(Dial, TheFigureFollowsTheFrameTimeAndShowsThreeDecimals) {
    body().set_velocity({0, 0, 10});
    engine().step_frame(1.0 / 60);
    // Here the figure is still without the factor of 10: at 10 units a second it is 10 x 3.6 / 60
    // = 0.6.
    EXPECT_NEAR(dial().kph, glm::length(body().velocity()) * 3.6 / 60, 1e-4);
    // The last pair shows that the third decimal is rounded, not cut off.
    const std::pair<float, const char*> labels[] = {{6, "6.000"}, {0.25f, "0.250"}, {12.3456f, "12.346"}};
    for (auto [figure, text] : labels) {
        // The figure is velocity x 3.6 x dt x 10: at 60 frames a second, 10 units a second read 6.
        frame_at(figure / 0.6f);
        EXPECT_EQ(label(), text) << figure;
    }
}

TEST_F(Dial, TheNeedleTurnsFromTheStopAngleToTheTopAngleAndNoFurther) {
    // A sweep of 180 degrees over 100 gives 1.8 degrees per unit: 25 stands at -90 + 45 = -45, and
    // 150 is held at 90.
    dial().topSpeed = 100;
    dial().stopAngle = -90;
    dial().topSpeedAngle = 90;
    // speedMov = displayV x 2 = velocity x 3.6 / 60 x 10 x 2 = 1.2 x velocity
    const std::pair<float, float> cases[] = {{50, 0}, {0, -90}, {100, 90}, {150, 90}, {25, -45}};
    for (auto [mov, angle] : cases) {
        SCOPED_TRACE(mov);
        frame_at(mov / 1.2f);
        ASSERT_NEAR(dial().speedMov, mov, 0.05f);
        auto needle = quads_of(dial().needleTex);
        ASSERT_EQ(needle.size(), 1u);
        const float t = std::clamp(dial().speedMov / 100, 0.0f, 1.0f);
        // The angle is computed from the value the dial really reached, which allows a tight
        // check. The table's angle gets the looser one, as an error of 0.05 in speedMov already
        // means 0.09 degrees.
        expect_rotation(needle[0].transform, -90 + 180 * t, pivot());
        EXPECT_NEAR(-90 + 180 * t, angle, 0.1);
    }
}

TEST_F(Dial, TheNeedleIsHalfItsImagesHeightAndEndsOnThePivotLine) {
    // The odd height separates the two halvings: the top edge uses whole pixels, 41 / 2 = 20,
    // giving y = 610, while the drawn height is the exact 20.5.
    for (int height : {40, 41}) {
        SCOPED_TRACE(height);
        auto image = std::make_shared<Image>();
        image->width = 8;
        image->height = height;
        // Four bytes for each pixel, all opaque white.
        image->rgba.assign(size_t(8 * height * 4), 255);
        dial().needleTex = TextureRef("test:needle" + std::to_string(height), image);
        frame_at(0);
        auto needle = quads_of(dial().needleTex);
        ASSERT_EQ(needle.size(), 1u);
        EXPECT_NEAR(needle[0].rect.x, pivot().x, 1e-3);
        EXPECT_NEAR(needle[0].rect.y, pivot().y - float(height / 2), 1e-3);
        EXPECT_NEAR(needle[0].rect.width, 0.06f * k_w, 1e-3);
        EXPECT_NEAR(needle[0].rect.height, height * 0.5f, 1e-3);
    }
}

}  // namespace
}  // namespace rf
