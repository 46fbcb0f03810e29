// Helpers shared by the widget files: 2D affine maps and quick widget-kind tests.
#pragma once
#include "platform/render/render_frame.h"

namespace rf {
class Component;
class SceneObject;
class UiRect;
}  // namespace rf

namespace rf::ui {

enum Kind : unsigned { widget_kind = 1, graphic_kind = 2, rect_kind = 4, mask_kind = 8 };
// What a component is, decided once per component type (casts dominate layout otherwise).
unsigned kind_of(const Component& c);
UiRect* rect_of(const SceneObject& o);

inline Affine2 scaling(Vec2 s) {
    return {s.x, 0, 0, s.y, 0, 0};
}
inline Vec2 apply_linear(const Affine2& m, Vec2 v) {
    return {m.a * v.x + m.c * v.y, m.b * v.x + m.d * v.y};
}
// False when the map squashes the plane (a zero scale).
bool invert(const Affine2& m, Affine2& out);
// Screen pixels (origin lower-left, y up) <-> overlay pixels (origin top-left, y down).
inline Affine2 flip(int screen_height) {
    return {1, 0, 0, -1, 0, float(screen_height)};
}
// The overlay rect and transform that draw an own-space rect the way `frame` places it on screen;
// `scale` is the vertical scale taken into the rect (1 when the transform carries it).
void to_overlay(Rect own, const Affine2& frame, int screen_height, Rect& rect, Affine2& transform,
                float& scale);
// Cuts an overlay item to a mask (overlay pixels, origin top-left); false when nothing of it shows.
bool clip(OverlayItem& item, const Rect& mask);
Rect intersect(const Rect& a, const Rect& b);
// Axis-aligned bounds of a rect's corners after the map.
Rect bounds(const Rect& r, const Affine2& m);

}  // namespace rf::ui
