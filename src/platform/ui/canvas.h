// Canvases scaled from a reference resolution, and rect layout with anchors and pivots.
//
// Coordinates: layout works in canvas units inside each parent's rect, y up. Screen rects that
// widgets report (rect(), GuiTexture) are pixels with the origin at the lower-left corner, like
// touch positions; gui_rect() gives the same rect with the origin at the top-left, like the GUI pass.
// An object's local rotation about z turns its widget counter-clockwise on screen about its pivot,
// and its local x/y scale scales it about the pivot; both carry over to its children.
#pragma once
#include "platform/render/render.h"

namespace rf {

// Screen space draws everything under the canvas object; the scale maps canvas units to pixels.
class Canvas : public Component {
  public:
    float reference_width = 1280;
    float reference_height = 720;
    float match = 0.5f;      // 0 follows the screen width, 1 its height, between: the log-average
    int32_t sort_order = 0;  // canvases draw in ascending order, then in creation order
    // Drawn after the GUI pass (and over the on-screen textures), after every canvas without it.
    bool above_gui_pass = false;
    Ref<Camera> camera;  // when set, the canvas shows and takes pointers only while it is live
    // The side of its smallest touch control, canvas units (0: none). On a screen that reports its
    // density the canvas scales up until that side is at least min_control_mm.
    float smallest_control = 0;
    float min_control_mm = 9;

    // Pixels per canvas unit at the current screen size.
    float scale_factor() const;
    bool showing() const;
    void on_create() override;
    static void bind(TypeBuilder<Canvas>& t);
};

// Where a widget lies: its rect in its own space and the map from that space to screen pixels
// (origin lower-left).
struct UiPlacement {
    Rect rect;      // canvas units
    Affine2 frame;  // own space -> screen pixels, y up

    // Axis-aligned screen bounds of the rect, pixels, origin lower-left.
    Rect screen_bounds() const;
    // The screen point (pixels, origin lower-left) in own space; false when the map is degenerate.
    bool to_local(Vec2 screen, Vec2& local) const;
    bool contains(Vec2 screen) const;
};

// The layout of one widget inside its parent's rect (the screen for a canvas's children).
class UiRect : public Component {
  public:
    Vec2 anchor_min{0.5f};  // fractions of the parent's rect
    Vec2 anchor_max{0.5f};
    Vec2 pivot{0.5f};           // fraction of the own rect
    Vec2 anchored_position{0};  // pivot offset from the anchor point, canvas units
    Vec2 size_delta{100, 100};  // size beyond the anchors' span, canvas units
    // In a parent narrower than narrow_below canvas units (0: never), the pivot sits at
    // narrow_position from the anchor point instead: a place for crowded, narrow screens.
    float narrow_below = 0;
    Vec2 narrow_position{0};

    UiPlacement placement() const;
    // Screen pixels, origin lower-left (touch space).
    Rect rect() const { return placement().screen_bounds(); }
    // Screen pixels, origin top-left (GUI space).
    Rect gui_rect() const;
    // Own size in canvas units.
    Vec2 size() const;

    static void bind(TypeBuilder<UiRect>& t);

  private:
    friend class Ui;
    Vec2 last_pixel_size_{-1};
};

// The rect of the child inside a parent rect (both in the parent's own space).
Rect layout_rect(const UiRect& r, Rect parent);

// The widget's placement: the object's UiRect, or the parent's when it has none.
UiPlacement placement_of(const SceneObject& object);

}  // namespace rf
