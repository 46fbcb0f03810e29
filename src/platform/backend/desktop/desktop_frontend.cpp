// Implements the desktop front end: SDL window, OpenGL renderer, input, pacing, focus.
#include "platform/backend/desktop/desktop_frontend.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/ads/ad_networks.h"
#include "platform/audio/audio.h"
#include "platform/backend/desktop/gl_renderer.h"
#include "platform/backend/desktop/sdl_clipboard.h"
#include "platform/backend/desktop/window.h"
#include "platform/console/console_commands.h"
#include "platform/core/engine.h"
#include "platform/render/notice.h"
#include "platform/render/render.h"
#include "platform/services/app_service.h"
#include "platform/services/input.h"

namespace rf {
namespace {
// In pixels of the drawn frame. The overlay draws the button and the input tests presses through
// the same close_button, so a change here moves both together.
constexpr float k_close_size = 72;

// Where the simulated full-screen ad's close button lies (pixels, origin top-left).
Rect close_button(int width) {
    // The button keeps 24 pixels from the top and right edges: at width 1280 it runs from x = 1280
    // - 72 - 24 = 1184 to 1256.
    return {float(width) - k_close_size - 24, 24, k_close_size, k_close_size};
}

// The desktop share sheet: the text goes to the clipboard, and a short notice says so.
class ClipboardShareSheet final : public ShareSheet {
  public:
    void share(std::string_view title, std::string_view text) override {
        // SDL takes a null-terminated string, which a string_view does not promise to be.
        std::string copy(text);
        if (SDL_SetClipboardText(copy.c_str()) != 0)
            log_warning(str("desktop: the clipboard refused the text: ", SDL_GetError()));
        log_info(str("desktop: shared \"", title, "\" to the clipboard"));
        // A second share while the notice shows restarts the 2.5 seconds rather than adding to
        // them.
        notice_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    }
    bool notice_showing() const { return std::chrono::steady_clock::now() < notice_until; }

  private:
    std::chrono::steady_clock::time_point notice_until{};
};

// The sheet is borrowed and may be null, which adds nothing. The notice goes into one frame's
// overlay, so it has to be added again for each frame while it lasts.
void add_share_notice(const ClipboardShareSheet* sheet, RenderFrame& frame) {
    if (!sheet || !sheet->notice_showing()) return;
    add_notice(frame.overlay, frame.width, "Link copied to the clipboard", {0.05f, 0.05f, 0.08f, 0.85f});
}

// The simulated networks' "Test ad" overlay and "Test banner" strips, over everything the game drew.
void add_ad_overlay(Engine& engine, RenderFrame& frame) {
    // Callers pass their own copy of the last frame, so nothing added here carries over into the
    // next picture. An engine without this service simply gets no overlay.
    AdNetworks* ads = engine.find_service<AdNetworks>();
    if (!ads) return;
    const float w = float(frame.width), h = float(frame.height);
    auto quad = [&](Rect r, Color c) {
        OverlayQuad q;
        q.rect = r;
        q.color = c;
        frame.overlay.emplace_back(q);
    };
    auto label = [&](std::string text, Rect r, float size, Color c) {
        OverlayText t;
        t.text = std::move(text);
        t.rect = r;
        t.size = size;
        t.color = c;
        t.alignment = TextAnchor::middle_center;
        frame.overlay.emplace_back(t);
    };
    for (const AdNetworks::BannerStrip& b : ads->banners()) {
        // An explicit y wins over the top and bottom placement. In a frame 720 high, a bottom
        // strip of height 100 starts at 720 - 100 = 620.
        float y = b.at_y ? float(b.y) : b.top ? 0 : h - float(b.height);
        quad({0, y, w, float(b.height)}, {0.95f, 0.95f, 0.9f, 0.95f});
        label("Test banner - " + b.network_name, {0, y, w, float(b.height)}, 26, {0.1f, 0.1f, 0.1f, 1});
    }
    if (auto ad = ads->full_screen_ad()) {
        quad({0, 0, w, h}, {0.05f, 0.05f, 0.08f, 0.96f});
        label("Test ad", {0, h * 0.3f, w, 120}, 110, {1, 0.85f, 0.2f, 1});
        label(ad->network_name, {0, h * 0.3f + 130, w, 60}, 44, {1, 1, 1, 1});
        // A negative count leaves the countdown out. Adding 0.999 before the cut to int rounds up,
        // so 4.2 s left reads as 5 and 0.5 s as 1, and 0 appears only at the very end.
        if (ad->seconds_left >= 0)
            label(str("closes in ", int(ad->seconds_left + 0.999), " s"), {0, h * 0.3f + 200, w, 50}, 34,
                  {0.8f, 0.8f, 0.8f, 1});
        Rect close = close_button(frame.width);
        quad(close, {0.8f, 0.2f, 0.2f, 1});
        label("X", close, 48, {1, 1, 1, 1});
    }
}

// Feeds the engine's input and mutes the game's sound while the window has no focus, without
// touching the game's own pause of all audio or the volume it sets meanwhile.
class FocusAwareInput final : public InputSink {
  public:
    // Keeps references to the engine and its Input service, so both must outlive this object.
    explicit FocusAwareInput(Engine& engine) : engine_(engine), input_(engine.service<Input>()) {}
    void touch(int id, TouchPhase phase, Vec2 p) override {
        // Only the start of a touch is tested, so a finger dragged onto the button does not close
        // the ad.
        if (phase == TouchPhase::began && closes_ad(p)) return;
        input_.touch(id, phase, p);
    }
    void mouse_button(int b, bool down, Vec2 p) override { input_.mouse_button(b, down, p); }
    void mouse_move(Vec2 p) override { input_.mouse_move(p); }
    void key(std::string_view name, bool down) override { input_.key(name, down); }
    void acceleration(Vec3 g) override { input_.acceleration(g); }
    void pad_axis(std::string_view name, float value) override { input_.pad_axis(name, value); }
    void pad_connected(bool connected) override { input_.pad_connected(connected); }
    void focus(bool has_focus) override {
        input_.focus(has_focus);
        engine_.service<Audio>().set_window_muted(!has_focus);
    }

  private:
    // A press on the full-screen ad's close button ends the ad and goes no further.
    bool closes_ad(Vec2 p) {
        AdNetworks* ads = engine_.find_service<AdNetworks>();
        if (!ads || !ads->full_screen_ad()) return false;
        const Screen& screen = engine_.service<Screen>();
        // Touch points count y up from the bottom, while close_button counts down from the top. At
        // height 720, p.y = 660 becomes 60, which lies within the button's 24 to 96.
        Vec2 top_left{p.x, float(screen.height()) - p.y};
        if (!close_button(screen.width()).contains(top_left)) return false;
        ads->close_full_screen_ad();
        return true;
    }

    Engine& engine_;
    Input& input_;
};
}  // namespace

bool desktop_available() {
    return desktop_display_available();
}

// The order of the members matters, because they are built in that order: the window takes the
// input, and the renderer needs the GL context that comes with the window. Destruction runs
// backwards, so the renderer goes while its window still exists.
struct DesktopSession::Impl {
    Impl(Engine& e, const DesktopOptions& options)
        : engine(e),
          options(options),
          input(e),
          window(input, {"Ringflight", options.width, options.height, options.hidden, options.gles}) {
        const float dots = window.dots_per_mm();
        log_info(str("desktop: ", window.width(), "x", window.height(), " window on ", gl.gpu_name(), ", ",
                     dots > 0 ? str(dots, " pixels per mm") : std::string("density unknown")));
        auto clipboard = std::make_unique<ClipboardShareSheet>();
        // Taken before the move, since the App service owns the sheet afterwards. The pointer is
        // good only while App keeps that sheet; frame() uses it to show the notice.
        share = clipboard.get();
        engine.service<App>().set_share_sheet(std::move(clipboard));
        engine.service<Clipboard>().set_store(std::make_unique<SdlClipboard>());
        // The size comes from the window, not from the options, so the engine starts with the size
        // that is really drawn.
        engine.service<Screen>().set_size(window.width(), window.height());
    }
    Engine& engine;
    DesktopOptions options;
    FocusAwareInput input;
    Window window;
    GlRenderer gl;
    const ClipboardShareSheet* share = nullptr;
    std::chrono::steady_clock::duration warm_up_time{};
};

DesktopSession::DesktopSession(Engine& engine, const DesktopOptions& options)
    : impl_(std::make_unique<Impl>(engine, options)) {}

DesktopSession::~DesktopSession() = default;

// Events are polled first, so the step already sees this frame's input and window size. The
// picture is then copied, added to, warmed up if needed, drawn and presented. The frame that finds
// the window closed still steps and presents before it returns false.
bool DesktopSession::frame(double dt) {
    Engine& engine = impl_->engine;
    const bool open = impl_->window.poll_events();
    Screen& screen = engine.service<Screen>();
    screen.set_size(impl_->window.width(), impl_->window.height());
    screen.set_dots_per_mm(impl_->window.dots_per_mm());
    if (impl_->options.step)
        impl_->options.step(dt);
    else
        engine.step_frame(dt);
    if (auto [strength, seconds] = engine.service<Input>().take_rumble(); strength > 0)
        impl_->window.rumble(strength, seconds);
    // A copy, because the ads, the notice and the decoration are added to it. Added to the
    // renderer's own frame, they could pile up whenever the game draws nothing new.
    RenderFrame frame = engine.service<Renderer>().last_frame();
    add_ad_overlay(engine, frame);
    add_share_notice(impl_->share, frame);
    if (impl_->options.decorate) impl_->options.decorate(frame);
    // A new scene's first picture is readied while the screen still shows the last one; a quit does
    // not wait for it.
    impl_->warm_up_time = {};
    if (open && !engine.quit_requested()) {
        const auto start = std::chrono::steady_clock::now();
        // The time is kept only when warm_up reports work done; otherwise it stays at the zero set
        // above and run_desktop's clock is not moved.
        if (impl_->gl.warm_up(frame)) impl_->warm_up_time = std::chrono::steady_clock::now() - start;
    }
    impl_->gl.render(frame);
    impl_->window.present();
    return open;
}

std::chrono::steady_clock::duration DesktopSession::warm_up_time() const {
    return impl_->warm_up_time;
}

int run_desktop(Engine& engine, const DesktopOptions& options) {
    DesktopSession session(engine, options);
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!engine.quit_requested()) {
        auto now = clock::now();
        // A stalled frame (a dragged window) does not become one huge step.
        double dt = std::min(std::chrono::duration<double>(now - last).count(), 0.25);
        // Takes the real time, not the capped step, so the rest of a stall is dropped instead of
        // caught up: after a 2 s stall the game steps 0.25 s and the other 1.75 s are lost to it.
        last = now;
        // A closed window only asks the engine to quit; the loop then ends through its own
        // condition.
        if (!session.frame(dt)) engine.quit();
        // For example, a frame of 0.416 s with 0.4 s of warm-up gives a next step of about 0.016
        // s.
        last += session.warm_up_time();  // the game does not jump ahead by the time spent loading
        // The wait ends at a time counted from the start of the frame, so the frame's own work is
        // included: at 60 fps, 5 ms of work leaves about 11.7 ms of sleep, and a frame that
        // overran does not sleep. A rate of zero or less means no sleep here.
        const int fps = engine.clock().paced_frame_rate();
        if (fps > 0)
            std::this_thread::sleep_until(
                now + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps)));
    }
    return 0;
}

bool render_screenshot(Engine& engine, const std::string& path, int frames, const DesktopOptions& options) {
    try {
        FocusAwareInput input(engine);
        // The window is hidden whatever options.hidden says. Of the options only the size and gles
        // count here; step and decorate are not called.
        Window window(input, {"Ringflight", options.width, options.height, true, options.gles});
        GlRenderer gl;
        // Set before the first step, so the game lays out its frames for the size that will be
        // saved.
        engine.service<Screen>().set_size(window.width(), window.height());
        // The fixed step keeps game time independent of how fast the machine renders. With frames
        // at 0 nothing is stepped, and the frame the renderer already holds is saved.
        for (int i = 0; i < frames; ++i) engine.step_frame(1.0 / 60);
        RenderFrame frame = engine.service<Renderer>().last_frame();
        add_ad_overlay(engine, frame);
        gl.render(frame);
        gl.finish();
        return save_screenshot(gl, path);
    } catch (const std::exception& e) {
        log_error(str("screenshot: ", e.what()));
        return false;
    }
}

namespace {
// The console's screenshot: the current frame through the real renderer, off screen.
ConsoleReply screenshot(Engine& engine, const std::vector<std::string>& args) {
    if (args.size() != 1) return ConsoleReply::fail("screenshot: expected FILE");
    const Screen& screen = engine.service<Screen>();
    try {
        // The sink, window and renderer are kept between commands, so only the first screenshot
        // pays for making them. If a constructor throws, its static stays unmade and the next
        // command tries again. The window is declared before the renderer, which needs its
        // context.
        static NullInputSink sink;
        static Window window(sink, {"Ringflight", screen.width(), screen.height(), true});
        static GlRenderer gl;
        // The kept window has the screen size of an earlier command, which may have changed since.
        if (window.width() != screen.width() || window.height() != screen.height())
            window.resize(screen.width(), screen.height());
        // The engine is not stepped, so taking a screenshot does not advance the game.
        RenderFrame frame = engine.service<Renderer>().last_frame();
        add_ad_overlay(engine, frame);
        gl.render(frame);
        gl.finish();
        if (!save_screenshot(gl, args[0])) return ConsoleReply::fail("screenshot: cannot write " + args[0]);
    } catch (const std::exception& e) {
        return ConsoleReply::fail(std::string("screenshot: ") + e.what());
    }
    return ConsoleReply::done();
}
}  // namespace

RF_CONSOLE_COMMAND("screenshot", "screenshot FILE", screenshot)

}  // namespace rf
