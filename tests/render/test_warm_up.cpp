// Warming up a frame before it is shown: it happens only for data the renderer has not seen, and
// leaves nothing behind that would change the frame drawn after it.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "content/terrain.h"
#include "support/gl_window.h"
#include "support/mesh_shapes.h"

namespace rf {
namespace {

// A size of its own, so this suite has a renderer of its own that has drawn nothing yet.
constexpr int k_width = 176, k_height = 112;

// The data a frame names, made afresh so the renderer holds no GPU copy of it.
struct Data {
    std::shared_ptr<const MeshData> box = test::unit_box();
    std::shared_ptr<const MeshData> water = std::make_shared<const MeshData>(make_water(400.0f, 8));
    std::shared_ptr<const Image> checker = [] {
        auto image = std::make_shared<Image>();
        image->width = image->height = 4;
        for (int i = 0; i < 16; ++i) {
            const uint8_t v = (i + i / 4) % 2 ? 230 : 40;
            image->rgba.insert(image->rgba.end(), {v, uint8_t(255 - v), 90, 255});
        }
        return image;
    }();
    std::shared_ptr<const std::vector<Mat4>> copies =
        std::make_shared<const std::vector<Mat4>>(std::vector<Mat4>{
            glm::translate(Mat4(1.0f), Vec3(-4, 0, 0)), glm::translate(Mat4(1.0f), Vec3(4, 1, 2))});
};

// Every kind of pass: shadows, lit and textured, instanced, transparent water, the sky, a ribbon, the
// overlay's text and textured quads; scaled or smoothed through the scene target.
RenderFrame outdoors(const Data& data, float render_scale, bool antialias) {
    RenderFrame frame;
    frame.width = k_width;
    frame.height = k_height;
    frame.time = 2.5f;
    frame.render_scale = render_scale;
    frame.antialias = antialias;
    Lighting& l = frame.lighting;
    l.light_direction = glm::normalize(Vec3(0.2f, -1.0f, 0.6f));
    l.sky_fill = {0.3f, 0.36f, 0.48f, 1};
    l.haze = 0.004f;
    l.filmic = true;
    l.clouds = true;
    l.shadow_size = 512;
    CameraView camera;
    camera.position = {0, 6, -12};
    camera.rotation = glm::angleAxis(glm::radians(15.0f), Vec3(1, 0, 0));
    camera.far_clip = 400;
    camera.sky = true;
    MeshDraw ground;
    ground.mesh = data.water;
    ground.material.surface = Surface::terrain;
    ground.material.texture = data.checker;
    MeshDraw sea = ground;
    sea.model = glm::translate(Mat4(1.0f), Vec3(0, 0.5f, 0));
    sea.material = {{0.1f, 0.3f, 0.5f, 0.7f}, nullptr, true, true, Surface::water, 0};
    MeshDraw boxes;
    boxes.mesh = data.box;
    boxes.model = glm::translate(Mat4(1.0f), Vec3(0, 2, 8));
    boxes.material = {{0.9f, 0.2f, 0.1f, 1}, data.checker, true, false, Surface::standard, 0.6f};
    boxes.instances = data.copies;
    MeshDraw marker = boxes;
    marker.instances = nullptr;
    marker.material.lit = false;
    camera.draws = {ground, boxes, marker, sea};
    camera.ribbons.push_back(
        {{{{-3, 3, 6}, 0.5f, {1, 1, 1, 0.8f}}, {{3, 4, 10}, 0.8f, {1, 0.6f, 0.2f, 0.5f}}}, true});
    frame.cameras.push_back(camera);
    OverlayQuad quad;
    quad.rect = {8, 8, 40, 24};
    quad.texture = data.checker;
    quad.color = {1, 1, 1, 0.8f};
    OverlayText text;
    text.text = "Ring 3/10";
    text.rect = {60, 8, 110, 30};
    text.size = 20;
    text.color = {1, 1, 1, 1};
    frame.overlay = {quad, text};
    return frame;
}

class WarmUpTest : public test::GlWindowTest<k_width, k_height> {};

size_t differing_channels(const Image& a, const Image& b) {
    if (a.rgba.size() != b.rgba.size()) return std::max(a.rgba.size(), b.rgba.size());
    size_t n = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) n += a.rgba[i] != b.rgba[i];
    return n;
}

// The frame a moment later, seen from a little further along.
RenderFrame later(RenderFrame frame) {
    frame.time += 0.5f;
    frame.cameras[0].position += Vec3(1.5f, 0.5f, 3);
    return frame;
}

TEST_F(WarmUpTest, FramesAfterAWarmUpShowTheSamePixelsAsWithout) {
    struct Case {
        const char* name;
        float render_scale;
        bool antialias;
    };
    for (const Case& c :
         {Case{"full size", 1.0f, false}, Case{"smoothed", 1.0f, true}, Case{"scaled", 0.5f, false}}) {
        SCOPED_TRACE(c.name);
        const Data cold_data;
        const RenderFrame cold = outdoors(cold_data, c.render_scale, c.antialias);
        const Image cold_first = draw(cold), cold_next = draw(later(cold));
        // Not blank pictures that would match anything.
        EXPECT_NE(std::count(cold_first.rgba.begin(), cold_first.rgba.end(), cold_first.rgba[0]),
                  ptrdiff_t(cold_first.rgba.size()));
        EXPECT_GT(differing_channels(cold_first, cold_next), 0u);

        const Data warm_data;
        const RenderFrame warm = outdoors(warm_data, c.render_scale, c.antialias);
        ASSERT_TRUE(renderer_->warm_up(warm)) << "the frame names data the renderer has not seen";
        EXPECT_EQ(differing_channels(draw(warm), cold_first), 0u) << "the first frame";
        EXPECT_EQ(differing_channels(draw(later(warm)), cold_next), 0u) << "the frame after it";
    }
}

TEST_F(WarmUpTest, OnlyAFrameNamingDataWithoutAGpuCopyIsWarmedUp) {
    const Data data;
    RenderFrame frame = outdoors(data, 1, false);
    EXPECT_TRUE(renderer_->warm_up(frame));
    EXPECT_FALSE(renderer_->warm_up(frame)) << "everything it names is on the GPU now";
    renderer_->render(frame);
    EXPECT_FALSE(renderer_->warm_up(frame));

    // Each kind of new data alone makes a frame new.
    RenderFrame new_mesh = frame;
    new_mesh.cameras[0].draws[2].mesh = test::unit_box();
    EXPECT_TRUE(renderer_->warm_up(new_mesh));
    RenderFrame new_texture = frame;
    new_texture.cameras[0].draws[0].material.texture = Data().checker;
    EXPECT_TRUE(renderer_->warm_up(new_texture));
    RenderFrame new_overlay_image = frame;
    std::get<OverlayQuad>(new_overlay_image.overlay[0]).texture = Data().checker;
    EXPECT_TRUE(renderer_->warm_up(new_overlay_image));

    // What lies out of view is uploaded too, so that it costs nothing when it comes into view.
    RenderFrame behind = frame;
    MeshDraw& hidden = behind.cameras[0].draws[2];
    hidden.mesh = test::unit_box();
    hidden.model = glm::translate(Mat4(1.0f), Vec3(0, 6, -40));
    hidden.bounds_centre = {0, 6, -40};
    hidden.bounds_radius = 1;
    const size_t meshes = renderer_->cached_meshes();
    renderer_->render(behind);
    EXPECT_EQ(renderer_->cached_meshes(), meshes) << "a mesh out of view is not drawn";
    EXPECT_TRUE(renderer_->warm_up(behind));
    EXPECT_EQ(renderer_->cached_meshes(), meshes + 1);
    EXPECT_FALSE(renderer_->warm_up(behind));

    RenderFrame empty = outdoors(data, 1, false);
    empty.cameras[0].draws.clear();
    empty.overlay.clear();
    EXPECT_FALSE(renderer_->warm_up(empty));
}

}  // namespace
}  // namespace rf
