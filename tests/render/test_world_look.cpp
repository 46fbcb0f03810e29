// The outdoor look drawn by the GL renderer: each pass leaves a mark a missing pass would not.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "content/terrain.h"
#include "support/gl_window.h"
#include "support/mesh_shapes.h"

namespace rf {
namespace {

// Size of the test window in pixels. The frame, the projection in on_screen and the pixel counts
// below all use it, so they change together.
constexpr int k_width = 200, k_height = 150;

// Pixels are four bytes each, row by row from the top: in a 200 wide image, x = 3 and y = 2 start
// at byte (2 * 200 + 3) * 4 = 1612. Nothing checks the range, so callers must pass a point inside
// the image. Alpha is dropped.
Vec3 rgb(const Image& image, int x, int y) {
    const uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
    return {float(p[0]), float(p[1]), float(p[2])};
}

// The weights add up to 1, so the result stays in the 0 to 255 range of the channels; green counts
// most and blue least.
float luminance(Vec3 c) {
    return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
}

class WorldLookTest : public test::GlWindowTest<k_width, k_height> {
  protected:
    // The game's outdoor light: a sun from behind and above, sky and ground fill, haze, filmic colour,
    // shadows; a camera 12 units up looking along +z, tilted 20 degrees down.
    static RenderFrame outdoors() {
        // Returned by value, so each test can switch off shadows or clouds in its own copy without
        // affecting the others.
        RenderFrame frame;
        frame.width = k_width;
        frame.height = k_height;
        Lighting& l = frame.lighting;
        // This is the way the light travels, not where the sun stands: y is negative because it
        // goes down. The shadow test relies on that sign.
        l.light_direction = glm::normalize(Vec3(0.2f, -1.0f, 0.6f));
        l.light_color = {1, 0.94f, 0.82f, 1};
        l.ambient = {0.12f, 0.13f, 0.16f, 1};
        l.sky_fill = {0.3f, 0.36f, 0.48f, 1};
        l.ground_bounce = {0.12f, 0.11f, 0.06f, 1};
        l.fog_color = {0.82f, 0.86f, 0.88f, 1};
        l.fog_start = 0.45f;
        l.haze = 0.004f;
        l.filmic = true;
        l.clouds = true;
        l.shadow_size = 1024;
        CameraView camera;
        camera.position = {0, 12, 0};
        camera.rotation = glm::angleAxis(glm::radians(20.0f), Vec3(1, 0, 0));
        camera.far_clip = 900;
        camera.clear_color = {0.26f, 0.5f, 0.86f, 1};
        camera.sky = true;
        frame.cameras.push_back(camera);
        return frame;
    }
    static MeshDraw plane(Surface surface, Color color, float height) {
        // One mesh shared by every call; height and surface go into the draw instead. The 64 cells
        // per side are also what the triangle limit in the surf test is worked out from.
        static auto mesh = std::make_shared<const MeshData>(make_water(2000.0f, 64));
        MeshDraw draw;
        draw.mesh = mesh;
        draw.model = glm::translate(Mat4(1.0f), Vec3(0, height, 0));
        draw.material.color = color;
        draw.material.surface = surface;
        draw.material.transparent = surface == Surface::water;
        return draw;
    }
    static MeshDraw box(Vec3 position, float scale) {
        static auto mesh = test::unit_box();
        MeshDraw draw;
        draw.mesh = mesh;
        // The scale is applied first and the translation after it, so position is in world units
        // whatever the scale.
        draw.model = glm::scale(glm::translate(Mat4(1.0f), position), Vec3(scale));
        draw.material.color = {0.9f, 0.2f, 0.1f, 1};
        draw.material.specular = 0.6f;
        return draw;
    }
};

// Where a point of the world lands on the test frame's screen, in pixels from the top left.
glm::ivec2 on_screen(const RenderFrame& frame, Vec3 world) {
    const CameraView& c = frame.cameras[0];
    // Has to match the renderer's own projection: left-handed, with depth from -1 to 1. It assumes
    // a camera that fills the window, and the point must lie in front of it, or the division by w
    // gives a meaningless place.
    Mat4 projection = glm::perspectiveLH_NO(glm::radians(c.fov_degrees), float(k_width) / float(k_height),
                                            c.near_clip, c.far_clip);
    // The inverse of the camera's placement: move the world by minus its position, then turn it
    // back. The conjugate undoes a rotation as long as the quaternion has unit length.
    Mat4 view = glm::mat4_cast(glm::conjugate(c.rotation)) * glm::translate(Mat4(1.0f), -c.position);
    Vec4 clip = projection * view * Vec4(world, 1);
    Vec2 ndc = Vec2(clip) / clip.w;
    // Maps -1..1 to pixels and flips y, since rows count downwards: the centre (0, 0) becomes
    // (100, 75), and y = 1 becomes row 0.
    return {int((ndc.x * 0.5f + 0.5f) * k_width), int((0.5f - ndc.y * 0.5f) * k_height)};
}

TEST_F(WorldLookTest, AFloatingBoxShadowsTheGroundUnderItWithACoolShadow) {
    RenderFrame frame = outdoors();
    const Vec3 box_at{0, 4, 30};
    frame.cameras[0].draws = {plane(Surface::standard, {0.4f, 0.6f, 0.3f, 1}, 0), box(box_at, 3)};
    // The shadow falls where the sun's ray through the box meets the ground.
    const Vec3 light = frame.lighting.light_direction;
    // Follows the ray until it has dropped by the box's height. The direction's length cancels
    // out: (0, 4, 30) + 4 * (0.2, -1, 0.6) = (0.8, 0, 32.4).
    const Vec3 shadow = box_at + light * (box_at.y / -light.y);
    const Vec3 beside = shadow + Vec3(8, 0, 0);
    glm::ivec2 in = on_screen(frame, shadow), out = on_screen(frame, beside);
    ASSERT_TRUE(in.x > 0 && in.x < k_width && in.y > 0 && in.y < k_height);

    Image lit = draw(frame);
    EXPECT_LT(luminance(rgb(lit, in.x, in.y)), 0.75f * luminance(rgb(lit, out.x, out.y)));
    Vec3 shade = rgb(lit, in.x, in.y);
    EXPECT_GT(luminance(shade), 20.0f) << "shadows are soft light, never black";
    // Compares blue to red, so it tests the tint apart from the brightness. The lower bound of 1
    // avoids dividing by zero in a very dark pixel.
    EXPECT_GT(shade.z / std::max(shade.x, 1.0f), rgb(lit, out.x, out.y).z / rgb(lit, out.x, out.y).x)
        << "the shade is lit by the blue sky only";

    // The control: with shadows off, the same two pixels must be nearly alike, so the difference
    // above came from the shadow and not from the ground or the view.
    frame.lighting.shadow_size = 0;
    Image unshadowed = draw(frame);
    EXPECT_NEAR(luminance(rgb(unshadowed, in.x, in.y)), luminance(rgb(unshadowed, out.x, out.y)), 25.0f);
}

TEST_F(WorldLookTest, HazeGrowsWithDistanceTowardsTheHorizonColour) {
    RenderFrame frame = outdoors();
    frame.lighting.shadow_size = 0;
    MeshDraw ground = plane(Surface::standard, {0.2f, 0.5f, 0.2f, 1}, 0);
    frame.cameras[0].draws = {ground};
    Image image = draw(frame);
    // The same numbers as fog_color in outdoors, scaled to bytes; change both together.
    const Vec3 fog = Vec3(0.82f, 0.86f, 0.88f) * 255.0f;
    // Rows of the ground from near (bottom) to far (towards the horizon): ever closer to the haze.
    float last = 1e9f;
    // The start value lies far above the largest possible colour distance, about 442, so the first
    // row passes and each later one must be nearer to the haze than the one before.
    for (float z : {20.0f, 60.0f, 150.0f, 600.0f}) {
        glm::ivec2 p = on_screen(frame, {0, 0, z});
        ASSERT_TRUE(p.y > 0 && p.y < k_height) << z;
        float off = glm::length(rgb(image, p.x, p.y) - fog);
        EXPECT_LT(off, last) << "at " << z << " units";
        last = off;
    }
    EXPECT_LT(last, 40.0f) << "far ground blends into the horizon";

    // Higher up, the same distance shows less haze.
    glm::ivec2 low = on_screen(frame, {0, 0, 150});
    float low_off = glm::length(rgb(image, low.x, low.y) - fog);
    // Camera and ground both rise by 100, so the camera is still 12 above the ground and the pixel
    // found for the low view shows the same spot. What differs is the height above zero.
    frame.cameras[0].position.y = 112;
    frame.cameras[0].draws[0].model = glm::translate(Mat4(1.0f), Vec3(0, 100, 0));
    Image high = draw(frame);
    EXPECT_GT(glm::length(rgb(high, low.x, low.y) - fog), low_off + 5.0f);
}

TEST_F(WorldLookTest, SkyIsDeeperAtTheZenithThanAtTheHorizon) {
    RenderFrame frame = outdoors();
    frame.cameras[0].rotation = glm::angleAxis(glm::radians(-30.0f), Vec3(1, 0, 0));  // looking up
    // Clouds could brighten the top rows and hide the gradient. Nothing is drawn either, so both
    // samples are sky.
    frame.lighting.clouds = false;
    Image image = draw(frame);
    Vec3 top = rgb(image, k_width / 2, 2), bottom = rgb(image, k_width / 2, k_height - 3);
    EXPECT_LT(luminance(top), luminance(bottom) - 10.0f);
    // Blue minus red measures how strongly blue the sky is, apart from how bright.
    EXPECT_GT(top.z - top.x, bottom.z - bottom.x);
}

// The ground's surf shows where it meets the sea and nowhere else, and the big ground is sent to the
// driver only where the camera looks.
TEST_F(WorldLookTest, SurfFoamsAtTheWaterlineOnlyAndTheGroundIsDrawnWhereSeen) {
    RenderFrame frame = outdoors();
    frame.lighting.shadow_size = 0;
    // Counts strongly blue or white pixels in the lower half, below the horizon. The camera rises
    // with the ground, so both calls see the same view and differ in the ground's height alone.
    const auto whites = [&](float height) {
        frame.cameras[0].draws = {plane(Surface::terrain, {0.4f, 0.6f, 0.3f, 1}, height)};
        frame.cameras[0].position.y = 12 + height;
        const Image image = draw(frame);
        int n = 0;
        for (int y = k_height / 2; y < k_height; ++y)
            for (int x = 0; x < k_width; ++x) n += rgb(image, x, y).z > 200;
        return n;
    };
    // 200 * 150 / 50 = 600 of the 15000 pixels looked at.
    EXPECT_GT(whites(0.3f), k_width * k_height / 50) << "foam at the waterline";
    EXPECT_EQ(whites(5.0f), 0) << "none up the beach";
    // Refers to the latest draw, the one at height 5, so it must be read before anything else is
    // drawn.
    const int64_t sent = renderer_->last_frame_triangles();
    EXPECT_GT(sent, 0);
    // The grid has 64 * 64 cells of two triangles, 8192 in all, so fewer than 4096 may be sent.
    EXPECT_LT(sent, 64 * 64 * 2 / 2) << "the ground behind the camera is not sent";
}

TEST_F(WorldLookTest, TheSeaMovesOverTime) {
    RenderFrame frame = outdoors();
    frame.lighting.shadow_size = 0;
    frame.cameras[0].draws = {plane(Surface::water, {0.04f, 0.28f, 0.36f, 1}, 0)};
    // Overrides what plane sets for water, so the sea is drawn as an opaque surface here. Between
    // the two pictures only the time changes.
    frame.cameras[0].draws[0].material.transparent = false;
    frame.time = 0;
    Image before = draw(frame);
    frame.time = 1.5f;
    Image after = draw(frame);
    int changed = 0, water = 0;
    for (int y = k_height / 2; y < k_height; y += 2)
        for (int x = 0; x < k_width; x += 2) {
            ++water;
            // A colour distance of 3 or less counts as unchanged. Every second pixel is sampled,
            // 38 rows of 100, so more than 3800 / 16 = 237 of them must change.
            if (glm::length(rgb(before, x, y) - rgb(after, x, y)) > 3.0f) ++changed;
        }
    EXPECT_GT(changed, water / 16) << changed << " of " << water << " water pixels changed";
}

}  // namespace
}  // namespace rf
