// Bitmap fonts: a glyph atlas of printable ASCII baked from a TrueType file, metrics and text layout.
// Layout works in pixels with y down (GUI space); any text size is drawn from the one baked atlas.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/result.h"
#include "platform/render/render_frame.h"
#include "platform/scene/asset_data.h"

namespace rf {

enum class FontFace { regular, bold };

struct FontGlyph {
    Rect atlas;     // pixel rectangle in the atlas, x/y its top-left corner
    Vec2 uv0, uv1;  // atlas coordinates of the top-left and bottom-right corners (v down, 0..1)
    Vec2 offset;    // pen position on the baseline to the bitmap's top-left corner, atlas pixels
    float advance;  // pen advance, atlas pixels
};

// One glyph of a laid-out string: where to draw which part of the atlas.
struct TextQuad {
    Rect rect;  // pixels, x/y the top-left corner, y down
    Vec2 uv0, uv1;
    char character;
};

class Font {
  public:
    enum class Align { left, center, right };
    static constexpr char k_first = ' ';
    static constexpr char k_last = '~';

    // Bakes ' '..'~' at pixel_size (ascent to descent in pixels); bad data naming the file when it
    // cannot be read, is not a font, or the size is out of 4..256.
    static Result<Font> load(const std::string& path, int pixel_size);
    // DejaVu Sans (regular or bold) baked once per pixel size and shared between threads. The game
    // cannot draw without it: a font that does not load is a failed check naming the file.
    static std::shared_ptr<const Font> shared(FontFace face, int pixel_size);
    // The font every overlay text is drawn with, any size scaled from its one atlas: measure with it to
    // agree with the screen.
    static std::shared_ptr<const Font> overlay();
    static std::string dejavu_path(FontFace face);

    // White glyphs, coverage in alpha, so a tint colours them.
    const Image& atlas() const { return atlas_; }
    int pixel_size() const { return pixel_size_; }

    // Metrics for text of `size` pixels: ascent above the baseline, descent below it (positive),
    // and the distance between baselines.
    float ascent(float size) const { return ascent_ * size / float(pixel_size_); }
    float descent(float size) const { return descent_ * size / float(pixel_size_); }
    float line_height(float size) const { return line_height_ * size / float(pixel_size_); }

    // Characters outside ' '..'~' use '?'.
    const FontGlyph& glyph(char c) const;
    // Extra advance between two characters, atlas pixels (usually negative or 0).
    float kerning(char left, char right) const;

    // Width of the widest line and height of all lines ('\n' breaks lines) at `size` pixels.
    Vec2 measure(std::string_view text, float size) const;
    // Quads for the text; `origin` is the top of the first line and, by `align`, its left end,
    // middle or right end. Spaces get no quad.
    std::vector<TextQuad> layout(std::string_view text, float size, Vec2 origin,
                                 Align align = Align::left) const;
    // Quads for an overlay text item, its lines placed in its rect by its anchor (its transform is
    // left to the renderer): what the renderer draws, with overlay().
    std::vector<TextQuad> layout(const OverlayText& text) const;

  private:
    Font() = default;
    static int index(char c);
    float line_width(std::string_view line) const;

    Image atlas_;
    int pixel_size_ = 0;
    float ascent_ = 0, descent_ = 0, line_height_ = 0;
    std::vector<FontGlyph> glyphs_;
    std::vector<float> kerning_;  // glyph count squared, [left * count + right]
};

}  // namespace rf
