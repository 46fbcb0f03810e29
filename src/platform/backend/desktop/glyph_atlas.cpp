// Glyph atlas baking and text layout with stb_truetype.
#include "platform/backend/desktop/glyph_atlas.h"

#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/core/log.h"

namespace rf {
namespace {
// Bakes one font at one pixel size into a single atlas, then turns text into positioned quads by
// scaling the baked metrics. The constructor fills the glyph table and ascent that measure and
// layout read, and throws if the font cannot be used. Both look glyphs up through glyph_index, so
// measured widths agree with the quads placed.
constexpr int k_first = 32, k_count = 95;  // printable ASCII
constexpr int k_atlas_size = 512;

// Going through unsigned char keeps bytes above 127 from turning negative. 'A' (65) gives 33;
// anything outside the range becomes '?', so a two-byte UTF-8 character shows as two.
int glyph_index(char c) {
    int code = static_cast<unsigned char>(c);
    if (c == '\t') code = ' ';
    return (code >= k_first && code < k_first + k_count) ? code - k_first : '?' - k_first;
}

// Always returns at least one line, and a trailing newline adds an empty one: "a\n" gives "a" and
// "". The views point into the caller's text, which must outlive them.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (size_t start = 0;;) {
        size_t end = text.find('\n', start);
        lines.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return lines;
        start = end + 1;
    }
}
}  // namespace

struct GlyphAtlas::Packed {
    stbtt_packedchar chars[k_count];
};

GlyphAtlas::GlyphAtlas(const std::string& font_path, float bake_size)
    : packed_(std::make_unique<Packed>()), bake_size_(bake_size) {
    std::ifstream file(font_path, std::ios::binary);
    std::vector<unsigned char> font_data((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
    if (font_data.empty()) throw std::runtime_error(str("font: cannot read ", font_path));
    stbtt_fontinfo font;
    if (!stbtt_InitFont(&font, font_data.data(), stbtt_GetFontOffsetForIndex(font_data.data(), 0)))
        throw std::runtime_error(str("font: ", font_path, " is not a TrueType font"));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    ascent_ = float(ascent) * stbtt_ScaleForPixelHeight(&font, bake_size);

    std::vector<unsigned char> coverage(size_t(k_atlas_size) * k_atlas_size);
    stbtt_pack_context pack;
    // Padding keeps neighbours out of the smaller mipmap levels.
    bool packed =
        stbtt_PackBegin(&pack, coverage.data(), k_atlas_size, k_atlas_size, 0, 4, nullptr) &&
        stbtt_PackFontRange(&pack, font_data.data(), 0, bake_size, k_first, k_count, packed_->chars);
    stbtt_PackEnd(&pack);
    if (!packed)
        throw std::runtime_error(str("font: ", font_path, " does not fit an atlas at ", bake_size, " px"));

    auto image = std::make_shared<Image>();
    image->width = image->height = k_atlas_size;
    // Every texel is white with coverage only in alpha, so a tint colours the glyph and filtering
    // brings no dark fringe.
    image->rgba.resize(coverage.size() * 4, 255);
    for (size_t i = 0; i < coverage.size(); ++i) image->rgba[i * 4 + 3] = coverage[i];
    image_ = std::move(image);
}

// Defaulted here, where Packed is complete, because deleting it needs the full type.
GlyphAtlas::~GlyphAtlas() = default;

// Sums advances at the bake size, then scales: 40 units baked at 32 px measure 20 at size 16.
float GlyphAtlas::measure(std::string_view line, float size) const {
    float advance = 0;
    for (char c : line) advance += packed_->chars[glyph_index(c)].xadvance;
    return advance * size / bake_size_;
}

std::vector<GlyphQuad> GlyphAtlas::layout(const OverlayText& text) const {
    std::vector<GlyphQuad> quads;
    std::vector<std::string_view> lines = split_lines(text.text);
    int anchor = int(text.alignment);
    // Alignments run row by row: 5 gives column 2, row 1, so right and middle.
    int column = anchor % 3, row = anchor / 3;  // 0 left/top, 1 centre/middle, 2 right/bottom
    float scale = text.size / bake_size_;
    // Row times 0.5 shares out the spare height: two lines of 20 in a rect of 100, in the middle
    // row, start 30 down. Text taller than the rect makes this negative and spills out.
    float top = text.rect.y + (text.rect.height - float(lines.size()) * text.size) * float(row) * 0.5f;
    for (std::string_view line : lines) {
        float left = text.rect.x + (text.rect.width - measure(line, text.size)) * float(column) * 0.5f;
        float pen = 0, baseline = 0;  // at the bake size, relative to the line's origin
        for (char c : line) {
            // The call also advances the pen, so it must come before the skip below, or spaces
            // would take no width.
            stbtt_aligned_quad q;
            stbtt_GetPackedQuad(packed_->chars, k_atlas_size, k_atlas_size, glyph_index(c), &pen, &baseline,
                                &q, 0);
            if (q.x1 <= q.x0 || q.y1 <= q.y0) continue;  // blank glyphs
            // Quad offsets are relative to the baseline, so the ascent moves them down from the
            // line's top. Only positions scale; texture coordinates stay as baked.
            quads.push_back({{left + q.x0 * scale, top + (ascent_ + q.y0) * scale, (q.x1 - q.x0) * scale,
                              (q.y1 - q.y0) * scale},
                             {q.s0, q.t0, q.s1 - q.s0, q.t1 - q.t0}});
        }
        top += text.size;
    }
    return quads;
}

}  // namespace rf
