// The effects and props in the gameplay scene, drawn by the GL renderer: each leaves pixels that a
// missing effect would not (sparks by a ring just passed, smoke behind a boosting aircraft, props on
// the ground, fewer at the low quality), and the pad and deck markings stand out.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "mission/mission_fixture.h"
#include "platform/backend/desktop/gl_renderer.h"
#include "platform/backend/desktop/window.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_instances.h"
#include "platform/render/render.h"
#include "platform/render/ribbons.h"
#include "platform/scene/assets.h"

namespace rf {
namespace {

constexpr int k_width = 320, k_height = 180;

int difference(const Image& a, const Image& b, size_t pixel) {
    int sum = 0;
    for (size_t c = 0; c < 3; ++c) sum += std::abs(int(a.rgba[pixel * 4 + c]) - int(b.rgba[pixel * 4 + c]));
    return sum;
}

struct Changed {
    int pixels = 0;
    Vec2 centre{0};  // of the changed pixels, from the top left
};

Changed changed(const Image& a, const Image& b, int threshold = 24) {
    Changed out;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (difference(a, b, size_t(y) * size_t(a.width) + size_t(x)) > threshold) {
                ++out.pixels;
                out.centre += Vec2(float(x), float(y));
            }
    if (out.pixels) out.centre /= float(out.pixels);
    return out;
}

RenderFrame without_ribbons(RenderFrame frame) {
    for (CameraView& c : frame.cameras) c.ribbons.clear();
    return frame;
}

struct Effects : test::MissionTest {
    NullInputSink sink;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> gl;

    void SetUp() override { reopen(); }
    void TearDown() override {
        gl.reset();
        window.reset();
    }
    // A fresh app, window and renderer.
    void reopen() {
        TearDown();
        restart({.screen_width = k_width, .screen_height = k_height});
        window = std::make_unique<Window>(sink, WindowOptions{"test", k_width, k_height, true});
        gl = std::make_unique<GlRenderer>();
    }
    Image draw(const RenderFrame& frame) {
        gl->render(frame);
        gl->finish();
        return gl->read_pixels();
    }
    const RenderFrame& last() { return engine().service<Renderer>().last_frame(); }
    // Mission 1 in flight at full throttle.
    void cruise() {
        fly(1);
        throttle().set_value(1);
        run(1.0);
    }
};

TEST_F(Effects, ABoostingAircraftLeavesSmokeBehindIt) {
    cruise();
    ASSERT_EQ(changed(draw(last()), draw(without_ribbons(last()))).pixels, 0) << "no trail before the boost";
    heli().boostButton();
    run(1.5);
    const Image with = draw(last());
    const Changed smoke = changed(with, draw(without_ribbons(last())));
    EXPECT_GT(smoke.pixels, k_width * k_height / 200) << "the smoke trail shows";
    // The chase camera looks over the aircraft, so what lies behind it is drawn below the screen's middle.
    EXPECT_GT(smoke.centre.y, k_height * 0.45f);
    EXPECT_NEAR(smoke.centre.x, k_width * 0.5f, k_width * 0.15f);
    heli().boostButton();
    run(2.0);
    EXPECT_EQ(changed(draw(last()), draw(without_ribbons(last()))).pixels, 0) << "the smoke fades out";
}

TEST_F(Effects, APassedRingSparkles) {
    cruise();
    SceneObject* ring = engine().find_with_tag("coin");
    ASSERT_TRUE(ring);
    const Vec3 at = ring->transform().position();
    // Just before the ring, heading through it.
    object("Player").transform().set_position(at - Vec3(0, 0, 20));
    ASSERT_TRUE(run_until([&] { return engine().find("Sparkle") != nullptr; }, 2.0)) << "no sparkle";
    run(0.15);
    const Changed sparks = changed(draw(last()), draw(without_ribbons(last())));
    EXPECT_GT(sparks.pixels, 30) << "the sparks show";
    run(1.5);
    EXPECT_EQ(engine().find("Sparkle"), nullptr) << "the sparkle goes when its sparks have faded";
}

TEST_F(Effects, PropsStandOnTheGroundAndFewerAtTheLowQuality) {
    int seen[2] = {0, 0};
    for (int quality : {1, 0}) {
        reopen();
        prefs().set_int(k_graphics_quality_key, quality);
        fly(1);
        run(0.2);
        const Image with = draw(last());
        object("Props").set_active(false);
        frame();
        seen[quality] = changed(with, draw(last())).pixels;
    }
    EXPECT_GT(seen[1], k_width * k_height / 100) << "props show at medium";
    EXPECT_GT(seen[0], 0) << "some show at low";
    EXPECT_LT(seen[0], seen[1] * 3 / 4) << "fewer at low: " << seen[0] << " against " << seen[1];
}

// Cells of props out of view (and out of the shadow map) are skipped; drawing every one changes no pixel.
TEST_F(Effects, SkippingPropsOutOfViewChangesNothingSeen) {
    cruise();
    heli().boostButton();
    run(0.5);
    RenderFrame every = last();
    int cells = 0;
    for (CameraView& c : every.cameras)
        for (MeshDraw& d : c.draws)
            if (d.instances) ++cells, d.bounds_radius = 0;
    EXPECT_GT(cells, 8) << "props come in cells";
    EXPECT_EQ(changed(draw(last()), draw(every), 0).pixels, 0);
}

// Far props and rings go to the driver as their plainer copies: far fewer triangles, and the picture
// is the same but for a few pixels of their outlines.
TEST_F(Effects, FarPropsAndRingsAreSentAsTheirPlainerCopies) {
    fly(1);
    run(0.2);
    RenderFrame full = last();
    int far_cells = 0, far_singles = 0;
    for (CameraView& c : full.cameras)
        for (MeshDraw& d : c.draws)
            if (d.far_mesh) {
                ++(d.instances ? far_cells : far_singles);
                d.far_mesh = nullptr;
            }
    EXPECT_GT(far_cells, 8) << "every kind of prop has a far copy";
    EXPECT_GT(far_singles, 0) << "so have the rings";
    const Image plain = draw(last());
    const int64_t plain_triangles = gl->last_frame_triangles();
    const Image detailed = draw(full);
    const int64_t detailed_triangles = gl->last_frame_triangles();
    EXPECT_LT(plain_triangles, detailed_triangles * 9 / 10);
    EXPECT_LT(changed(plain, detailed).pixels, k_width * k_height / 200);
}

// The ground's far pieces go at every other sample: thousands of triangles fewer, and the picture the
// same but for a few pixels along the far hills.
TEST_F(Effects, FarGroundIsSentAtEveryOtherSample) {
    fly(1);
    run(0.2);
    RenderFrame full = last();
    int grounds = 0;
    for (CameraView& c : full.cameras)
        for (MeshDraw& d : c.draws)
            if (d.material.surface == Surface::terrain && d.far_mesh) {
                ++grounds;
                d.far_mesh = nullptr;
            }
    ASSERT_EQ(grounds, 1);
    const Image plain = draw(last());
    const int64_t plain_triangles = gl->last_frame_triangles();
    const Image detailed = draw(full);
    const int64_t detailed_triangles = gl->last_frame_triangles();
    EXPECT_LT(plain_triangles, detailed_triangles - 4000);
    EXPECT_LT(changed(plain, detailed).pixels, k_width * k_height / 200);
}

// The pad and the carrier's stern from above under a plain sun: their markings are far brighter than
// the surface they are painted on.
TEST_F(Effects, PadAndDeckMarkingsStandOut) {
    struct Case {
        const char* name;
        Vec3 size, camera;
    };
    for (const Case& c : {Case{"pad", {40, 2, 40}, {0, 50, 0}}, Case{"deck", {12, 4, 78}, {0, 35, -31}}}) {
        RenderFrame frame;
        frame.width = k_width;
        frame.height = k_height;
        frame.lighting.fog = false;
        frame.lighting.ambient = {0, 0, 0, 1};
        frame.lighting.light_direction = {0, -1, 0};
        CameraView camera;
        camera.position = c.camera;
        camera.rotation = glm::angleAxis(glm::radians(90.0f), Vec3(1, 0, 0));  // looking down, +z up
        camera.clear_color = {0, 0, 0, 1};
        MeshDraw marked;
        marked.mesh = Assets::instance().mesh(c.name);
        marked.material.texture = Assets::instance().image(c.name);
        marked.model = glm::scale(Mat4(1.0f), c.size);
        camera.draws.push_back(marked);
        frame.cameras.push_back(camera);
        const Image image = draw(frame);
        int bright = 0, dark = 0, inside = 0;
        for (size_t p = 0; p < image.rgba.size(); p += 4) {
            const int luma = (image.rgba[p] * 2 + image.rgba[p + 1] * 7 + image.rgba[p + 2]) / 10;
            if (luma < 8) continue;  // the black around it
            ++inside;
            bright += luma > 170;
            dark += luma < 100;
        }
        EXPECT_GT(inside, k_width * k_height / 10) << c.name;
        EXPECT_GT(bright, inside / 10) << c.name << ": markings";
        EXPECT_GT(dark, inside / 3) << c.name << ": the surface under them";
    }
}

// Props only draw, so none may stand where the shipped missions fly low over the ground, and each
// stands on the ground the physics sees (the generator works the heights out on its own).
struct Headless : test::MissionTest {};

TEST_F(Headless, WingtipsTrailVapourInHardTurnsOnly) {
    fly(2);
    throttle().set_value(1);
    run(2.0);
    const auto vapour = [&] {
        size_t strands = 0;
        for (const char* tip : {"Player/WingtipL", "Player/WingtipR"})
            strands += object(tip).get_component<RibbonRenderer>()->ribbons.size();
        return strands;
    };
    EXPECT_EQ(vapour(), 0u) << "level flight";
    input().key("right", true);
    run(2.0);
    EXPECT_EQ(vapour(), 2u) << "one strand from each wingtip";
    input().key("right", false);
    run(3.0);
    EXPECT_EQ(vapour(), 0u) << "out of the turn the vapour fades";
}

TEST_F(Headless, PropsSitOnTheGroundAndClearOfEveryRing) {
    start(1);
    std::vector<Vec3> rings;
    engine().for_each_object([&](SceneObject& o) {
        if (o.tag() == "coin") rings.push_back(o.transform().position());
        return true;
    });
    ASSERT_GE(rings.size(), 50u) << "every mission's rings";
    size_t props = 0;
    for (MeshInstances* kind : object("Props").get_components_in_children<MeshInstances>()) {
        for (const Placement& p : kind->placements) {
            ++props;
            const auto ground = engine().service<Physics>().raycast(p.position + Vec3(0, 300, 0), {0, -1, 0});
            ASSERT_TRUE(ground) << kind->mesh.name() << " at " << p.position.x << ", " << p.position.z;
            EXPECT_LE(p.position.y, ground->point.y + 0.05f);
            EXPECT_GE(p.position.y, ground->point.y - 1.2f) << "sunk, not buried";
            for (const Vec3& ring : rings) {
                if (glm::length(Vec2(ring.x - p.position.x, ring.z - p.position.z)) >= 40) continue;
                EXPECT_LT(p.position.y + 12 * p.scale, ring.y - 25) << kind->mesh.name() << " under a ring";
            }
        }
    }
    EXPECT_GT(props, 300u);
}

}  // namespace
}  // namespace rf
