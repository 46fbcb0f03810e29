// 2D overlay transforms.
#include "platform/render/render_frame.h"

#include <cmath>

namespace rf {

// Defines the defaulted copy, move and destruction of overlay text, and the composing of the 2D
// maps that overlay items carry.
OverlayText::OverlayText() = default;
OverlayText::OverlayText(const OverlayText&) = default;
OverlayText::OverlayText(OverlayText&&) noexcept = default;
OverlayText& OverlayText::operator=(const OverlayText&) = default;
OverlayText& OverlayText::operator=(OverlayText&&) noexcept = default;
OverlayText::~OverlayText() = default;

Affine2 Affine2::operator*(const Affine2& f) const {
    return {a * f.a + c * f.b, b * f.a + d * f.b,        a * f.c + c * f.d,
            b * f.c + d * f.d, a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
}

Affine2 Affine2::rotation_about(float degrees, Vec2 pivot) {
    // With y pointing down, the usual rotation matrix turns clockwise on screen.
    float s = std::sin(degrees * k_deg_to_rad), co = std::cos(degrees * k_deg_to_rad);
    Affine2 rotate{co, s, -s, co, 0, 0};
    // Applied right to left: pivot to the origin, turn, move back. Turning (20, 10) by 90 degrees
    // about (10, 10) goes through (10, 0) and (0, 10) to (10, 20).
    return translation(pivot) * rotate * translation(-pivot);
}

}  // namespace rf
