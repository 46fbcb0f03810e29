// The flight controls in millimetres: on a screen that reports its density none is smaller than
// 9 mm, in portrait and landscape, and none overlaps another or leaves the screen; a screen of no
// density, or one whose controls are large enough already, keeps the layout in pixels it had.
#include "aircraft/aircraft_handle.h"
#include "mission_fixture.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace rf {
namespace {

const char* const k_controls[] = {"UICamera/HUD/Throttle", "UICamera/HUD/Boost", "UICamera/HUD/Hold",
                                  "UICamera/HUD/Calibrate", "UICamera/HUD/Pause"};

struct Display {
    const char* name;
    int w, h;
    float dots_per_mm;
};

struct ControlSize : test::MissionTest {
    // Every control's rect, pixels from the lower-left corner, the stick's last.
    std::vector<Rect> controls(const Display& d) {
        restart({.screen_width = d.w, .screen_height = d.h});
        engine().service<Screen>().set_dots_per_mm(d.dots_per_mm);
        fly(1);
        frame();
        std::vector<Rect> rects;
        for (const char* path : k_controls) rects.push_back(object(path).get_component<UiRect>()->rect());
        rects.push_back(object("Joystick").get_component<Aircraft_Handle>()->defaultRect);
        return rects;
    }
    static bool overlap(const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
};

TEST_F(ControlSize, NoControlIsSmallerThanNineMillimetresOnPhonesAndTablets) {
    const Display displays[] = {
        {"phone landscape", 2340, 1080, 16.5f},     {"phone portrait", 1080, 2340, 16.5f},
        {"small phone portrait", 720, 1520, 11.8f}, {"tablet portrait", 1600, 2560, 8.9f},
        {"tablet landscape", 2560, 1600, 8.9f},
    };
    for (const Display& d : displays) {
        SCOPED_TRACE(d.name);
        const std::vector<Rect> rects = controls(d);
        const float min_side = 9 * d.dots_per_mm - 0.5f;
        for (size_t i = 0; i < rects.size(); ++i) {
            const Rect& r = rects[i];
            const char* name = i < std::size(k_controls) ? k_controls[i] : "Joystick";
            SCOPED_TRACE(name);
            EXPECT_GE(std::min(r.width, r.height), min_side);
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= float(d.w) && r.y + r.height <= float(d.h));
            for (size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(overlap(r, rects[j])) << "with " << j;
        }
    }
}

TEST_F(ControlSize, ScreensOfNoDensityOrLargeControlsKeepTheLayoutInPixels) {
    const Display displays[] = {{"desktop at 96 dpi", 1280, 720, 3.78f},
                                {"portrait at 96 dpi", 720, 1280, 3.78f}};
    for (const Display& d : displays) {
        SCOPED_TRACE(d.name);
        const std::vector<Rect> known = controls(d), unknown = controls({d.name, d.w, d.h, 0});
        for (size_t i = 0; i < known.size(); ++i) {
            EXPECT_EQ(known[i].x, unknown[i].x);
            EXPECT_EQ(known[i].y, unknown[i].y);
            EXPECT_EQ(known[i].width, unknown[i].width);
            EXPECT_EQ(known[i].height, unknown[i].height);
        }
    }
}

}  // namespace
}  // namespace rf
