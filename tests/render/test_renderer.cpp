/*
 * Builds small scenes in an Engine, runs frames, and compares the resulting RenderFrame (cameras,
 * draws, ribbons, overlay, lighting and size) with what the scene holds; no pixels are read.
 * Scenes come from the fixture's mesh and camera helpers or from JSON files under
 * tests/render/fixtures. The order matters: change the scene, run test::frames, then read
 * last_frame again, because a frame shows the scene as it was when it was built. Two small
 * components help: one remembers the number a widget sends it, the other draws a quad from on_gui.
 */
#include <gtest/gtest.h>

#include "platform/console/console_commands.h"
#include "platform/core/codec.h"
#include "platform/render/gui.h"
#include "platform/render/ribbons.h"
#include "platform/scene/scenes.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "support/spy.h"

namespace rf {
namespace {

// The last number starts at 0, so any other value proves that a call arrived and with which
// argument. Registering note by name in bind is what lets data refer to it, and RF_COMPONENT below
// is needed for the type as a whole.
class Receiver : public Component {
  public:
    int32_t last = 0;
    void note(int32_t n) { last = n; }
    static void bind(TypeBuilder<Receiver>& t) { t.method("note", &Receiver::note); }
};
RF_COMPONENT(Receiver)

std::shared_ptr<const MeshData> triangle() {
    // Each call allocates a new mesh, so two renderers never share a pointer and the tests can
    // tell by pointer comparison whose mesh a draw holds.
    auto mesh = std::make_shared<MeshData>();
    mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->indices = {0, 1, 2};
    return mesh;
}

struct RendererTest : ::testing::Test {
    Engine engine;
    // Bound during construction from engine, so engine must stay declared above it: members are
    // initialised in the order they are declared.
    Renderer& renderer = engine.service<Renderer>();
    MeshRenderer* mesh(const char* name, int32_t layer = 0) {
        auto* m = engine.create_object(name)->add_component<MeshRenderer>();
        m->mesh = MeshRef(std::string("mesh:") + name, triangle());
        m->layer = layer;
        return m;
    }
    // Leaves everything but the depth at its default; tests set viewport, mask or clip planes on
    // the returned pointer before running a frame.
    Camera* camera(const char* name, float depth) {
        auto* c = engine.create_object(name)->add_component<Camera>();
        c->depth = depth;
        return c;
    }
};

TEST_F(RendererTest, FrameListsEnabledCamerasInDepthOrderWithTheShownMeshesOnly) {
    Camera* radar = camera("Radar", 2);
    Camera* main = camera("Main", -1);
    Camera* off = camera("Off", 0);
    Camera* crowd = camera("Crowd", 1);
    // Two ways to be left out: this camera's component is disabled, while Crowd's whole object is
    // inactive. Sorted by depth, that leaves Main (-1) and then Radar (2), although Radar was
    // created first.
    off->set_enabled(false);
    crowd->object().set_active(false);
    radar->viewport = {0.7f, 0.7f, 0.3f, 0.3f};
    main->far_clip = 321;
    MeshRenderer* ring = mesh("Ring");
    mesh("Hidden")->set_enabled(false);
    mesh("Gone")->object().set_active(false);
    MeshRenderer* hud_only = mesh("HudOnly", 3);
    // The mask has one bit per layer: 1 << 3 is 8, which matches HudOnly on layer 3 and not Ring
    // on layer 0.
    radar->culling_mask = 1 << 3;
    ring->transform().set_position({0, 2, 0});
    test::frames(engine, 1);

    const RenderFrame& frame = renderer.last_frame();
    ASSERT_EQ(frame.cameras.size(), 2u);
    EXPECT_FLOAT_EQ(frame.cameras[0].far_clip, 321);
    ASSERT_EQ(frame.cameras[0].draws.size(), 2u);
    // Both draws have the same triangle shape, so the pointers tell them apart. Ring comes before
    // HudOnly, as it was created.
    EXPECT_EQ(frame.cameras[0].draws[0].mesh, ring->mesh.mesh());
    // glm matrices are indexed by column first: column 3 holds the translation and row 1 is y, so
    // this reads the 2 set by set_position.
    EXPECT_FLOAT_EQ(frame.cameras[0].draws[0].model[3][1], 2) << "placed at the object's transform";
    EXPECT_EQ(frame.cameras[0].draws[1].mesh, hud_only->mesh.mesh());
    EXPECT_EQ(frame.cameras[1].viewport, (Rect{0.7f, 0.7f, 0.3f, 0.3f}));
    ASSERT_EQ(frame.cameras[1].draws.size(), 1u) << "its culling mask sees layer 3 only";
    EXPECT_EQ(frame.cameras[1].draws[0].mesh, hud_only->mesh.mesh());

    // Changes between frames must show as well: Crowd (depth 1) now sorts between Main and Radar,
    // at index 1. With Ring disabled, HudOnly destroyed and the other two still off, Main has
    // nothing left to draw.
    crowd->object().set_active(true);
    ring->set_enabled(false);
    engine.destroy(&hud_only->object());
    test::frames(engine, 2);
    ASSERT_EQ(renderer.last_frame().cameras.size(), 3u);
    EXPECT_FLOAT_EQ(renderer.last_frame().cameras[1].near_clip, crowd->near_clip);
    EXPECT_TRUE(renderer.last_frame().cameras[0].draws.empty());
}

TEST_F(RendererTest, SceneFileSetsCamerasLightMeshesAndWidgets) {
    Scenes& scenes = engine.service<Scenes>();
    scenes.set_root(std::string(RF_SOURCE_DIR) + "/tests/render/fixtures");
    ASSERT_TRUE(scenes.load_file_now("hud.json"));
    std::vector<RenderFrame> presented;
    // Copies each frame, since the renderer reuses its buffers. The lambda refers to the local
    // vector, so frames may run only while that vector is alive.
    renderer.present = [&](const RenderFrame& f) { presented.push_back(f); };
    test::frames(engine, 1);
    ASSERT_EQ(presented.size(), 1u);
    const RenderFrame& frame = presented[0];
    EXPECT_EQ(frame.width, 1280);
    EXPECT_EQ(frame.height, 720);
    ASSERT_EQ(frame.cameras.size(), 2u);
    EXPECT_FLOAT_EQ(frame.cameras[0].far_clip, 800);
    EXPECT_FLOAT_EQ(frame.cameras[0].fov_degrees, 55);
    EXPECT_EQ(frame.cameras[0].clear_color, (Color{0.1f, 0.2f, 0.3f, 1})) << "the sky";
    EXPECT_EQ(frame.cameras[0].draws.size(), 2u);
    EXPECT_FALSE(frame.cameras[1].clear);
    EXPECT_TRUE(frame.cameras[1].draws.empty());
    EXPECT_FALSE(frame.cameras[0].draws[1].material.lit);
    EXPECT_NE(frame.cameras[0].draws[1].material.texture, nullptr);
    EXPECT_FALSE(frame.lighting.fog);
    EXPECT_FLOAT_EQ(frame.lighting.light_color.r, 0.5f);

    // The canvas: the pause button top-right, the label top-left, then the handle texture.
    ASSERT_EQ(frame.overlay.size(), 3u);
    // std::get throws if the entry is of the other kind, so these lines check the order of quads
    // and texts as well as their contents.
    const auto& pause = std::get<OverlayQuad>(frame.overlay[0]);
    // Overlay rectangles are in pixels from the top left: 1160 + 100 leaves a margin of 20 to the
    // right edge of the 1280 wide screen, the same as the 20 at the top.
    EXPECT_EQ(pause.rect, (Rect{1160, 20, 100, 100}));
    EXPECT_NE(pause.texture, nullptr);
    const auto& score = std::get<OverlayText>(frame.overlay[1]);
    EXPECT_EQ(score.text, "0");
    EXPECT_EQ(score.rect, (Rect{0, 0, 300, 40}));
    EXPECT_FLOAT_EQ(score.size, 30);
    EXPECT_EQ(score.alignment, TextAnchor::middle_left);
    const auto& handle = std::get<OverlayQuad>(frame.overlay[2]);
    // The top edge is at 720 - 210 = 510, so the 150 high quad ends at 660, 60 pixels above the
    // bottom of the screen.
    EXPECT_EQ(handle.rect, (Rect{900, 720 - 210, 150, 150}));

    // Hiding the HUD camera hides the canvas; the on-screen texture stays.
    engine.find("UICamera")->set_active(false);
    // This frame is pushed onto presented, which may move its elements, so the reference frame
    // must not be used from here on; the checks go through back().
    test::frames(engine, 1);
    EXPECT_EQ(presented.back().overlay.size(), 1u);
    EXPECT_EQ(presented.back().cameras.size(), 1u);
}

TEST_F(RendererTest, UnknownTextureNamesTheFileObjectAndField) {
    Scenes& scenes = engine.service<Scenes>();
    scenes.set_root(std::string(RF_SOURCE_DIR) + "/tests/render/fixtures");
    LogCapture log;
    EXPECT_FALSE(scenes.load_file_now("bad_texture.json"));
    bool named = false;
    // One single line has to hold the file, the object, the field and the bad name; the four
    // spread over several lines would not count.
    for (const LogLine& line : log.lines())
        named = named || (line.text.find("bad_texture.json") != std::string::npos &&
                          line.text.find("Pad") != std::string::npos &&
                          line.text.find("texture") != std::string::npos &&
                          line.text.find("no_such_image") != std::string::npos);
    EXPECT_TRUE(named) << (log.lines().empty() ? "no log" : log.lines()[0].text);
    const NoReferences ctx;
    TextureRef t;
    // The same decoding without a scene: a reference with the wrong prefix gives an error that
    // quotes it, while a good one survives the round trip through encode.
    auto r = decode(Json("mesh:torus"), t, ctx);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "\"mesh:torus\" is not a texture (expected \"tex:NAME\")");
    EXPECT_TRUE(decode(Json("tex:handle"), t, ctx));
    EXPECT_EQ(encode(t, ctx), "tex:handle");
    EXPECT_GT(t.width(), 0);
}

class Hud : public Component {
  public:
    // The odd rectangle makes this quad easy to recognise in an overlay.
    void on_gui() override { gui::draw_texture(Rect{1, 2, 3, 4}, TextureRef::load("handle")); }
};
RF_COMPONENT(Hud)

TEST_F(RendererTest, WidgetsDrawUnderTheGuiPass) {
    SceneObject* canvas = engine.create_object("Canvas");
    canvas->add_component<Canvas>();
    SceneObject* bar = engine.create_object("Bar", canvas);
    bar->add_component<UiRect>();
    // Given a fill that differs from a full quad, so that entry 0 can be recognised as the widget.
    // There is no camera here, and both the canvas and the GUI quad are still expected.
    auto* image = bar->add_component<UiImage>();
    image->fill_method = FillMethod::horizontal;
    image->set_fill_amount(0.25f);
    engine.create_object("Hud")->add_component<Hud>();
    test::frames(engine, 1);
    const auto& overlay = renderer.last_frame().overlay;
    // The overlay is drawn in list order, so the widget at index 0 lies under the GUI quad at
    // index 1.
    ASSERT_EQ(overlay.size(), 2u);
    EXPECT_FLOAT_EQ(std::get<OverlayQuad>(overlay[0]).fill_amount, 0.25f);
    EXPECT_EQ(std::get<OverlayQuad>(overlay[0]).fill_method, FillMethod::horizontal);
    EXPECT_EQ(std::get<OverlayQuad>(overlay[1]).rect, (Rect{1, 2, 3, 4}));
}

// Each frame is built in the emptied buffers of an older one: nothing of that frame may stay, not
// even a reference to what it drew.
TEST_F(RendererTest, FramesBuiltInReusedBuffersKeepNothingOfOlderFrames) {
    Camera* main = camera("Main", 0);
    Camera* radar = camera("Radar", 1);
    // Radar differs from Main in clear flag, colour and viewport, so a value left over from the
    // other camera's view would show once the two swap places.
    radar->clear_flag = ClearFlag::solid_color;
    radar->clear_color = {1, 0, 0, 1};
    radar->viewport = {0.7f, 0.7f, 0.3f, 0.3f};
    auto* environment = engine.create_object("Environment")->add_component<Environment>();
    MeshRenderer* ring = mesh("Ring");
    // A weak pointer watches the mesh without keeping it alive; a shared one here would make the
    // last check of this test fail.
    const std::weak_ptr<const MeshData> ring_mesh = ring->mesh.mesh();
    auto* trail = engine.create_object("Trail")->add_component<RibbonRenderer>();
    trail->ribbons.push_back({{{{0, 0, 0}, 1, {}}, {{1, 0, 0}, 1, {}}}, false});
    SceneObject* hud = engine.create_object("Hud");
    hud->add_component<Hud>();
    // Several frames, so that a list which was not emptied would have grown: one ring must still
    // give one draw.
    test::frames(engine, 3);
    {
        const RenderFrame& frame = renderer.last_frame();
        ASSERT_EQ(frame.cameras.size(), 2u);
        EXPECT_EQ(frame.cameras[0].draws.size(), 1u) << "the same draws each frame, not more";
        EXPECT_EQ(frame.cameras[1].ribbons.size(), 1u);
        EXPECT_EQ(frame.overlay.size(), 1u);
        EXPECT_TRUE(frame.lighting.filmic);
    }

    // The radar now draws first, in the view the main camera had; the main one in the radar's.
    main->depth = 2;
    test::frames(engine, 2);
    {
        const RenderFrame& frame = renderer.last_frame();
        ASSERT_EQ(frame.cameras.size(), 2u);
        EXPECT_EQ(frame.cameras[0].clear_color, (Color{1, 0, 0, 1}));
        EXPECT_EQ(frame.cameras[1].clear_color, environment->sky_color);
        EXPECT_EQ(frame.cameras[1].viewport, (Rect{0, 0, 1, 1}));
        EXPECT_TRUE(frame.cameras[1].sky);
        EXPECT_EQ(frame.cameras[1].draws.size(), 1u);
    }

    // Takes away each source of content at once and runs a single frame, which must fall back to
    // defaults: no sky, no ribbons, no overlay, and the lighting of a plain Lighting{}.
    environment->set_enabled(false);
    radar->set_enabled(false);
    engine.destroy(&ring->object());
    engine.destroy(&trail->object());
    engine.destroy(hud);
    test::frames(engine, 1);
    const RenderFrame& frame = renderer.last_frame();
    ASSERT_EQ(frame.cameras.size(), 1u);
    EXPECT_TRUE(frame.cameras[0].draws.empty());
    EXPECT_TRUE(frame.cameras[0].ribbons.empty());
    EXPECT_FALSE(frame.cameras[0].sky);
    EXPECT_TRUE(frame.overlay.empty());
    EXPECT_FALSE(frame.lighting.filmic);
    EXPECT_EQ(frame.lighting.sky_fill, Lighting{}.sky_fill);
    // Expired means that no owner is left: the reference in the component went with its object, so
    // a draw kept in any older frame would be what holds the mesh.
    EXPECT_TRUE(ring_mesh.expired()) << "no frame buffer holds the destroyed mesh";
}

TEST_F(RendererTest, ScreenSizeAndOrientation) {
    Screen& screen = engine.service<Screen>();
    EXPECT_TRUE(screen.landscape());
    screen.set_size(720, 1280);
    EXPECT_FALSE(screen.landscape());
    // A size with a zero side is refused as a whole: the width stays 720, and the frame below
    // still has the height 1280 rather than 10.
    screen.set_size(0, 10);
    EXPECT_EQ(screen.width(), 720);
    test::frames(engine, 1);
    EXPECT_EQ(renderer.last_frame().width, 720);
    EXPECT_EQ(renderer.last_frame().height, 1280);
}

TEST_F(RendererTest, ConsoleClicksWidgetsAndReadsLabels) {
    Scenes& scenes = engine.service<Scenes>();
    scenes.set_root(std::string(RF_SOURCE_DIR) + "/tests/render/fixtures");
    ASSERT_TRUE(scenes.load_file_now("hud.json"));
    test::frames(engine, 1);
    // Runs a command as the console would and returns its reply as one line of text. The at call
    // throws for an unknown command name.
    auto run = [&](const char* name, std::vector<std::string> args) {
        return console_commands().at(name).run(engine, args).line();
    };
    EXPECT_EQ(run("click", {"Canvas/Pause"}), "ok");
    // The 3 can come only from the click, as the receiver starts at 0; it shows that the button's
    // call and its argument both arrived.
    EXPECT_EQ(engine.find("Manager")->get_component<Receiver>()->last, 3);
    EXPECT_EQ(run("text", {"Canvas/Score"}), "ok \"0\"");
    engine.find("Canvas/Score")->get_component<Text>()->text = "say \"hi\"";
    // Quotes inside a label are escaped in the reply, so the end of the quoted text stays
    // unambiguous.
    EXPECT_EQ(run("text", {"Canvas/Score"}), R"(ok "say \"hi\"")");
    EXPECT_EQ(run("text", {"Canvas/Pause"}), "error: \"Canvas/Pause\" has no Text");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the reply may go on after the path.
    EXPECT_EQ(run("click", {"Canvas/Score"}).rfind("error: nothing at the centre of \"Canvas/Score\"", 0),
              0u);
    EXPECT_EQ(run("click", {"Nowhere"}), "error: no object \"Nowhere\"");
    engine.find("Canvas/Pause")->get_component<Button>()->interactable = false;
    EXPECT_EQ(run("click", {"Canvas/Pause"}), "error: button \"Canvas/Pause\" is not interactable");
}

}  // namespace
}  // namespace rf
