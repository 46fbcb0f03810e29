// Printable ASCII baked from a TrueType font into one image, and text laid out as glyph quads.
// Internal to the GL renderer until the engine's shared font module replaces it.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/render_frame.h"

namespace rf {

struct GlyphQuad {
    Rect screen;  // pixels, top-left corner, y down
    Rect uv;      // in the atlas image, top-left corner
};

class GlyphAtlas {
  public:
    // Throws std::runtime_error naming the file when it cannot be read or is not a font.
    explicit GlyphAtlas(const std::string& font_path, float bake_size = 48);
    ~GlyphAtlas();

    // White glyphs, coverage in alpha.
    const std::shared_ptr<const Image>& image() const { return image_; }
    // Advance width in pixels of one line of text at a line height of `size` pixels.
    float measure(std::string_view line, float size) const;
    // Glyph quads of the text aligned in its rect (its transform not applied).
    std::vector<GlyphQuad> layout(const OverlayText& text) const;

  private:
    struct Packed;
    std::unique_ptr<Packed> packed_;
    std::shared_ptr<const Image> image_;
    float bake_size_;
    float ascent_;  // baseline below the line top, at the bake size
};

}  // namespace rf
