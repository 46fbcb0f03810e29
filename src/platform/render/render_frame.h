// What one frame draws: cameras with their meshes, the light, and the 2D overlay. Plain data only,
// filled by the render model and consumed by a renderer back end.
#pragma once
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/asset_data.h"

namespace rf {

// Images and meshes are shared and treated as immutable once drawn: renderers cache per pointer.
// Texture coordinates everywhere: (0, 0) is the image's first pixel (top-left), v grows downwards.

// How a lit surface is coloured: as painted, or by the world shaders of land and sea.
enum class Surface {
    standard,  // colour times texture
    terrain,   // painted by its texture, with surf at the waterline
    water      // moving waves reflecting the sky, sun glitter; transparent over the shallows
};

struct RenderMaterial {
    Color color;                           // tint, multiplied with the texture; alpha used when transparent
    std::shared_ptr<const Image> texture;  // null = plain colour
    bool lit = true;                       // false: colour as is, no light
    bool transparent = false;              // alpha blended, drawn after the opaque meshes
    Surface surface = Surface::standard;
    float specular = 0;  // 0..1 strength of the sun's highlight
};

struct MeshDraw {
    std::shared_ptr<const MeshData> mesh;
    Mat4 model{1.0f};  // local to world
    RenderMaterial material;
    // Many copies in one draw: each copy's world transform is model * instance. Null: one copy.
    std::shared_ptr<const std::vector<Mat4>> instances;
    // A sphere around everything drawn (world units), so a pass can skip what it cannot see; a
    // radius of 0 is always drawn.
    Vec3 bounds_centre{0};
    float bounds_radius = 0;
    // Copies farther than `far_distance` from the camera are drawn with `far_mesh`, a plainer mesh of
    // the same size, when there is one (a mesh cut into clusters keeps its own): a driver that shades
    // on the CPU pays for every triangle.
    std::shared_ptr<const MeshData> far_mesh;
    float far_distance = 0;
};

// A strip through points that turns to face the camera: trails, smoke, streaks of sparks. Unlit,
// soft across its width, blended over the scene or added to it (for glowing sparks).
struct RibbonPoint {
    Vec3 position{0};  // world units
    float width = 1;   // world units, edge to edge
    Color color;       // painted colour; alpha fades it
};

struct Ribbon {
    std::vector<RibbonPoint> points;  // two or more make a strip
    bool additive = false;
};

struct CameraView {
    Vec3 position{0, 0, 0};                  // world units
    Quat rotation{1, 0, 0, 0};               // world rotation; the camera looks along its +z, +y up
    float fov_degrees = 60;                  // vertical field of view
    float near_clip = 0.3f;                  // world units
    float far_clip = 1000;                   // world units; fog ends here
    Color clear_color{0.2f, 0.4f, 0.8f, 1};  // the sky
    bool clear = true;          // false: draw over what earlier cameras drew (depth is still cleared)
    bool sky = false;           // clears to a sky from the fog colour (horizon) to the clear colour (zenith)
    Rect viewport{0, 0, 1, 1};  // fraction of the screen, origin lower-left
    std::vector<MeshDraw> draws;
    std::vector<Ribbon> ribbons;  // drawn after the meshes
};

struct Lighting {
    Vec3 light_direction{0.3f, -1, 0.5f};  // direction the light travels, world space
    Color light_color{1, 1, 1, 1};
    Color ambient{0.3f, 0.3f, 0.3f, 1};
    Color fog_color{0.7f, 0.75f, 0.8f, 1};
    bool fog = true;
    float fog_start = 0.5f;  // fraction of the far clip where fog begins; full fog at the far clip
    // The outdoor look; all off by default, which leaves the plain light above.
    Color sky_fill{0, 0, 0, 1};       // added light on faces looking up, fading out on faces looking down
    Color ground_bounce{0, 0, 0, 1};  // added light on faces looking down
    float haze = 0;                   // fog density per world unit at sea level, thinning with height
    bool filmic = false;              // colours decoded to linear light, lit, then a filmic curve and gamma
    int shadow_size = 0;              // texels per side of the sun's shadow map; 0: no shadows
    float shadow_range = 60;          // world units from the shadow's centre to its border
    int shadow_taps = 4;              // filtered reads of the map per pixel (1 to 4): softer edges with more
    bool clouds = false;              // a cloud layer in the sky
};

// A 2D affine map on overlay pixels (origin top-left, y down): p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This map applied after `first`.
    Affine2 operator*(const Affine2& first) const;
    // Rotation by degrees about a pixel point; positive turns clockwise on screen.
    static Affine2 rotation_about(float degrees, Vec2 pivot);
    static Affine2 translation(Vec2 offset) { return {1, 0, 0, 1, offset.x, offset.y}; }
    bool operator==(const Affine2&) const = default;
};

enum class FillMethod { none, horizontal, radial };

struct OverlayQuad {
    Rect rect;                             // pixels, top-left corner, y down
    std::shared_ptr<const Image> texture;  // null = plain colour
    Rect uv{0, 0, 1, 1};                   // part of the texture shown, top-left corner
    Color color;                           // tint
    Affine2 transform;                     // applied to the rect's corners
    float fill_amount = 1;                 // 0..1 of the quad shown by the fill method
    // horizontal: from the left edge; radial: clockwise from 12 o'clock about the centre.
    FillMethod fill_method = FillMethod::none;
};

enum class TextAnchor {
    upper_left,
    upper_center,
    upper_right,
    middle_left,
    middle_center,
    middle_right,
    lower_left,
    lower_center,
    lower_right
};

struct OverlayText {
    // Out of line: g++ 12 warns falsely (-Wrestrict) when it inlines the string's move inside a variant.
    OverlayText();
    OverlayText(const OverlayText&);
    OverlayText(OverlayText&&) noexcept;
    OverlayText& operator=(const OverlayText&);
    OverlayText& operator=(OverlayText&&) noexcept;
    ~OverlayText();

    std::string text;  // printable ASCII; '\n' breaks lines
    Rect rect;         // pixels, top-left corner, y down; the text is aligned inside it
    float size = 16;   // line height in pixels
    Color color;
    TextAnchor alignment = TextAnchor::upper_left;
    Affine2 transform;  // applied to the laid-out glyphs
};

using OverlayItem = std::variant<OverlayQuad, OverlayText>;

struct RenderFrame {
    int width = 0, height = 0;  // target size in pixels
    float time = 0;             // game seconds, for moving water and clouds
    // The cameras draw at this fraction of the size per side, then are stretched over the screen; the
    // overlay always draws at full size, so text stays sharp.
    float render_scale = 1;
    bool antialias = false;  // smooths the cameras' edges (a post pass) before the overlay
    Lighting lighting;
    std::vector<CameraView> cameras;   // drawn in order (already sorted by depth)
    std::vector<OverlayItem> overlay;  // drawn in order over every camera
};

}  // namespace rf
