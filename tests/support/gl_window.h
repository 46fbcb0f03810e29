// A hidden window with the GL renderer, shared by the tests of one suite (SDL's offscreen driver
// when there is no display). A machine without GL fails these tests rather than skipping them.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/backend/desktop/gl_renderer.h"
#include "platform/backend/desktop/window.h"

namespace rf::test {

template <int Width, int Height>
class GlWindowTest : public ::testing::Test {
  protected:
    static constexpr int k_width = Width, k_height = Height;

    static void SetUpTestSuite() {
        try {
            window_ = std::make_unique<Window>(input_, WindowOptions{"test", Width, Height, true});
            renderer_ = std::make_unique<GlRenderer>();
        } catch (const std::exception& e) {
            failure_ = e.what();
        }
    }
    static void TearDownTestSuite() {
        renderer_.reset();
        window_.reset();
    }
    void SetUp() override {
        // No GL here is a broken machine for these tests, not a reason to skip them.
        ASSERT_TRUE(renderer_) << "cannot render: " << failure_;
    }
    static Image draw(const RenderFrame& frame) {
        renderer_->render(frame);
        return renderer_->read_pixels();
    }

    static inline NullInputSink input_;
    static inline std::unique_ptr<Window> window_;
    static inline std::unique_ptr<GlRenderer> renderer_;
    static inline std::string failure_;
};

}  // namespace rf::test
