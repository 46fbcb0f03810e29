// Frame time of the GL renderer for a busy scene: 2,000 meshes at 1280x720, with fog, light and an overlay.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>

#include "../tests/support/mesh_shapes.h"
#include "platform/backend/desktop/gl_renderer.h"
#include "platform/backend/desktop/window.h"

namespace {

// A 64 x 64 cell grid, like a patch of terrain.
std::shared_ptr<const rf::MeshData> grid(int cells) {
    // Both vertex loops run to cells inclusive, so 64 cells give 65 x 65 = 4,225 vertices and
    // 8,192 triangles.
    auto mesh = std::make_shared<rf::MeshData>();
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            mesh->positions.push_back(
                {float(x), std::sin(float(x) * 0.3f) * std::cos(float(z) * 0.2f), float(z)});
            mesh->uvs.push_back({float(x) / float(cells), float(z) / float(cells)});
        }
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // Vertices lie row by row, cells + 1 to a row. With 64 cells, x = 2 and z = 1 give a =
            // 67, b = 68, c = 132, d = 133.
            uint32_t a = uint32_t(z * (cells + 1) + x), b = a + 1, c = a + uint32_t(cells + 1), d = c + 1;
            // Clockwise seen from above.
            mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
        }
    return mesh;
}

rf::RenderFrame busy_frame(int width, int height) {
    auto box = rf::test::unit_box();
    auto texture = std::make_shared<rf::Image>();
    texture->width = texture->height = 64;
    for (int i = 0; i < 64 * 64; ++i) {
        // A checkerboard of 8-pixel squares: the first term flips every 8 pixels, the second every
        // 8 rows (512 pixels). Pixel 8 gives 1 ^ 0, so 255; pixel 520 gives 1 ^ 1, so 96.
        uint8_t v = ((i / 8) % 2) ^ ((i / 512) % 2) ? 255 : 96;
        texture->rgba.insert(texture->rgba.end(), {v, v, v, 255});
    }
    rf::RenderFrame frame;
    frame.width = width;
    frame.height = height;
    rf::CameraView camera;
    camera.position = {0, 8, -10};
    camera.rotation = glm::angleAxis(glm::radians(20.0f), rf::Vec3(1, 0, 0));
    // Far enough for the whole scene: the terrain's far corners are about 223 units away.
    camera.far_clip = 300;
    rf::MeshDraw terrain;
    terrain.mesh = grid(64);
    // The scale applies before the shift, so the 64 cells become 192 units and x runs from -96 to
    // 96.
    terrain.model = glm::scale(glm::translate(rf::Mat4(1.0f), {-96, 0, 0}), rf::Vec3(3, 4, 3));
    terrain.material.texture = texture;
    camera.draws.push_back(terrain);
    // Starts at 1 because the terrain is already the first of the 2,000 draws.
    for (int i = 1; i < 2000; ++i) {
        rf::MeshDraw d;
        d.mesh = box;
        // Rows of 50 boxes, 3 apart in x and 5 apart in z; the last, 1999, lands at x 72, z 195.
        d.model = glm::translate(rf::Mat4(1.0f),
                                 {float(i % 50 - 25) * 3.0f, 2.0f + float(i % 7), float(i / 50) * 5.0f});
        // The differing divisors mix the material states: box 60 is unlit, transparent and
        // textured, box 1 none of these.
        d.material.color = {float(i % 3) / 2, float(i % 5) / 4, float(i % 7) / 6, 0.6f};
        d.material.lit = i % 4 != 0;
        d.material.transparent = i % 10 == 0;
        if (i % 3 == 0) d.material.texture = texture;
        camera.draws.push_back(d);
    }
    frame.cameras.push_back(camera);
    for (int i = 0; i < 12; ++i) {
        rf::OverlayQuad quad;
        // Quads are 80 wide at a pitch of 90, so the twelfth ends at 1090, inside the 1280 width.
        quad.rect = {20.0f + float(i) * 90, 20, 80, 80};
        quad.fill_method = i % 2 ? rf::FillMethod::radial : rf::FillMethod::horizontal;
        quad.fill_amount = 0.7f;
        quad.transform = rf::Affine2::rotation_about(float(i) * 15, quad.rect.center());
        frame.overlay.push_back(quad);
    }
    rf::OverlayText text;
    text.text = "Rings 3/12   Time 01:25   Score 4200";
    text.rect = {0, float(height) - 60, float(width), 60};
    text.size = 32;
    text.alignment = rf::TextAnchor::middle_center;
    frame.overlay.push_back(text);
    return frame;
}

void BM_FrameOf2000Meshes(benchmark::State& state) {
    rf::NullInputSink input;
    rf::Window window(input, {"bench", 1280, 720, true});
    rf::GlRenderer renderer;
    // Built once and drawn again each iteration, so assembling the scene is not timed.
    rf::RenderFrame frame = busy_frame(window.width(), window.height());
    renderer.render(frame);  // uploads and shader compilation out of the measurement
    renderer.finish();
    std::vector<double> ms;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        renderer.render(frame);
        window.present();
        renderer.finish();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The benchmark uses manual time, so this span of render, present and finish is what it
        // reports.
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    // Of 600 sorted frames this is index 594, and the median above is index 300.
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.SetLabel(renderer.gpu_name());
    std::printf("GL renderer: %s, %dx%d\n", renderer.gpu_name().c_str(), window.width(), window.height());
}
BENCHMARK(BM_FrameOf2000Meshes)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
