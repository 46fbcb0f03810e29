// The renderer on OpenGL ES 3.0: the window falls back to it or takes it when asked, the shaders get
// the ES version line and precisions, and the gameplay frame it draws matches the desktop GL one.
#include <gtest/gtest.h>

#include <cstdlib>

#include "mission/mission_fixture.h"
#include "platform/backend/desktop/gl_program.h"
#include "platform/backend/desktop/gl_renderer.h"
#include "platform/backend/desktop/window.h"

namespace rf {
namespace {

TEST(ShaderSource, TheContextsVersionLineReplacesTheBodysOwn) {
    const char* body = "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1); }\n";
    EXPECT_EQ(shader_source(body, true), "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1); }\n");
    const std::string es = shader_source(body, false);
    EXPECT_TRUE(es.starts_with("#version 300 es\nprecision highp float;\n")) << es;
    EXPECT_TRUE(es.ends_with("\nout vec4 c;\nvoid main() { c = vec4(1); }\n")) << es;
    EXPECT_EQ(es.find("330"), std::string::npos) << es;
    // A body without a version line keeps all of its lines.
    EXPECT_EQ(shader_source("void main() {}\n", true), "#version 330 core\nvoid main() {}\n");
}

struct Gles : test::MissionTest {
    static constexpr int k_width = 640, k_height = 360;

    // The gameplay scene after 30 frames of mission 1, drawn by a fresh window of the given kind, the 3D
    // scene at that scale.
    Image frame_on(bool gles, std::string* version = nullptr, float render_scale = 1) {
        restart({.screen_width = k_width, .screen_height = k_height});
        start(1);
        run(29 * test::k_frame);
        NullInputSink sink;
        Window window(sink, {"test", k_width, k_height, true, gles});
        GlRenderer gl;
        if (version) *version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        EXPECT_EQ(epoxy_is_desktop_gl(), !gles);
        RenderFrame frame = engine().service<Renderer>().last_frame();
        frame.render_scale = render_scale;
        gl.render(frame);
        gl.finish();
        return gl.read_pixels();
    }
    static void expect_same(const Image& desktop, const Image& es);
};

// At the default preset (anti-aliased) and stretched from half the size (the battery saver).
TEST_F(Gles, TheGameplayFrameOnEsMatchesTheDesktopOne) {
    for (const float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        // ES first: a call that ES lacks would abort here rather than borrow the desktop's entry point.
        std::string version;
        const Image es = frame_on(true, &version, scale);
        expect_same(frame_on(false, nullptr, scale), es);
        EXPECT_TRUE(version.starts_with("OpenGL ES 3")) << version;
    }
}

void Gles::expect_same(const Image& desktop, const Image& es) {
    ASSERT_EQ(desktop.width, es.width);
    ASSERT_EQ(desktop.height, es.height);
    ASSERT_EQ(desktop.rgba.size(), es.rgba.size());
    size_t differing = 0, coloured = 0;
    for (size_t p = 0; p < desktop.rgba.size(); p += 4) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(desktop.rgba[p + c] - es.rgba[p + c]));
        differing += worst > 8;
        coloured += desktop.rgba[p] != desktop.rgba[0] || desktop.rgba[p + 2] != desktop.rgba[2];
    }
    const size_t pixels = desktop.rgba.size() / 4;
    EXPECT_GT(coloured, pixels / 10) << "the frame shows more than one colour";
    EXPECT_LE(differing, pixels / 100)
        << differing << " of " << pixels << " pixels differ by more than 8/255";
}

}  // namespace
}  // namespace rf
