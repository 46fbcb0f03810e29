// Font lookup by face and size, glyph metrics and text layout.
#include "platform/render/font.h"

#include <cmath>
#include <map>
#include <mutex>

#include "platform/core/check.h"
#include "platform/scene/data_root.h"

namespace rf {

// Turns text into widths and quads from glyph metrics baked at one pixel size. Measuring and
// layout both walk the text line by line, add up advances and kerning in atlas pixels, and scale
// by the wanted size over the baked size, so their widths agree. Shared fonts sit in one
// process-wide table keyed by face and pixel size.
std::string Font::dejavu_path(FontFace face) {
    return dejavu_font_path(face == FontFace::bold);
}

std::shared_ptr<const Font> Font::shared(FontFace face, int pixel_size) {
    static std::mutex mutex;
    static std::map<std::pair<FontFace, int>, std::shared_ptr<const Font>> fonts;
    std::lock_guard lock(mutex);
    // A new key gets an empty pointer here. The lock is held through the load, so threads asking
    // for the same font at once bake it once and the later ones find it ready.
    auto& font = fonts[{face, pixel_size}];
    if (!font) {
        Result<Font> loaded = load(dejavu_path(face), pixel_size);
        RF_CHECK(loaded.ok(), loaded.error().text());
        font = std::make_shared<const Font>(std::move(loaded).value());
    }
    return font;
}

std::shared_ptr<const Font> Font::overlay() {
    // Large enough for the biggest labels to stay sharp; smaller ones come from its mipmaps.
    constexpr int k_bake_size = 48;
    return shared(FontFace::regular, k_bake_size);
}

// Bytes of non-ASCII text land on '?' too, so a two-byte UTF-8 letter counts as two of them. 'A'
// gives 65 - 32 = 33.
int Font::index(char c) {
    return (c >= k_first && c <= k_last) ? c - k_first : '?' - k_first;
}

const FontGlyph& Font::glyph(char c) const {
    return glyphs_[size_t(index(c))];
}

float Font::kerning(char left, char right) const {
    // One row of 95 entries per left character: 'A' then 'V' reads 33 * 95 + 54 = 3189.
    return kerning_[size_t(index(left)) * size_t(k_last - k_first + 1) + size_t(index(right))];
}

float Font::line_width(std::string_view line) const {
    float width = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        width += glyph(line[i]).advance;
        if (i + 1 < line.size()) width += kerning(line[i], line[i + 1]);
    }
    return width;
}

Vec2 Font::measure(std::string_view text, float size) const {
    const float scale = size / float(pixel_size_);
    float widest = 0;
    int lines = 0;
    // The <= makes empty text count as one line and lets a trailing '\n' open another: "a\n" has
    // two lines.
    for (size_t start = 0; start <= text.size(); ++lines) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        widest = std::max(widest, line_width(text.substr(start, end - start)));
        start = end + 1;
    }
    return {widest * scale, float(lines) * line_height(size)};
}

std::vector<TextQuad> Font::layout(std::string_view text, float size, Vec2 origin, Align align) const {
    const float scale = size / float(pixel_size_);
    std::vector<TextQuad> quads;
    float baseline = origin.y + ascent(size);
    for (size_t start = 0; start <= text.size(); baseline += line_height(size)) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        const float width = line_width(line) * scale;
        float pen = origin.x - (align == Align::center ? width * 0.5f : align == Align::right ? width : 0);
        for (size_t i = 0; i < line.size(); ++i) {
            const FontGlyph& g = glyph(line[i]);
            if (g.atlas.width > 0 && g.atlas.height > 0) {
                quads.push_back({{pen + g.offset.x * scale, baseline + g.offset.y * scale,
                                  g.atlas.width * scale, g.atlas.height * scale},
                                 g.uv0,
                                 g.uv1,
                                 line[i]});
            }
            // The pen moves even when no quad was added, which is how a space leaves its gap.
            pen += g.advance * scale;
            if (i + 1 < line.size()) pen += kerning(line[i], line[i + 1]) * scale;
        }
        start = end + 1;
    }
    return quads;
}

std::vector<TextQuad> Font::layout(const OverlayText& text) const {
    const int anchor = int(text.alignment);
    const int column = anchor % 3, row = anchor / 3;  // 0 left/top, 1 centre/middle, 2 right/bottom
    constexpr Align by_column[] = {Align::left, Align::center, Align::right};
    // The text's height places it within the rect: 40 pixels of text in a rect at y 50, 100 high,
    // starts at 50 + 60 * 0.5 = 80 in the middle row. Taller text makes the difference negative
    // and sticks out equally above and below.
    const float height = measure(text.text, text.size).y;
    const Vec2 origin{text.rect.x + text.rect.width * float(column) * 0.5f,
                      text.rect.y + (text.rect.height - height) * float(row) * 0.5f};
    return layout(text.text, text.size, origin, by_column[column]);
}

}  // namespace rf
