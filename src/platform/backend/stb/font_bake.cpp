// Font atlas baking with stb_truetype (implementation in libstb).
#include <stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "platform/core/log.h"
#include "platform/render/font.h"
#include "platform/scene/data_root.h"

namespace rf {

namespace {

// Bakes one TrueType font at one pixel size into a Font: a white RGBA atlas with glyph coverage in
// alpha, a glyph table and a kerning table. Font::load reads and validates the file, scales the
// metrics, then has pack rasterise the glyphs before it copies their boxes out. The tables share
// one order, entry i being the character Font::k_first + i, so they must be filled over the same
// range. Failures come back as a Result error that carries the path.
constexpr int k_count = Font::k_last - Font::k_first + 1;

Result<std::vector<unsigned char>> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return bad("font: cannot open the file").in_file(path);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return bad("font: the file is empty").in_file(path);
    return bytes;
}

// Packs the glyphs into the smallest of a few atlas sizes that holds them all.
Result<std::vector<unsigned char>> pack(const std::vector<unsigned char>& ttf, int pixel_size, int& width,
                                        int& height, std::vector<stbtt_packedchar>& chars,
                                        const std::string& path) {
    chars.assign(k_count, {});
    // Height and width double in turn: 128x64, 128x128, 256x128, 256x256 and so on up to
    // 4096x4096. The next step would make the width 8192, which ends the loop and leads to the
    // error below.
    for (width = 128, height = 64; width <= 4096; height < width ? height *= 2 : width *= 2) {
        std::vector<unsigned char> coverage(size_t(width) * size_t(height));
        stbtt_pack_context context;
        // Padding keeps neighbours out of the smaller mipmap levels.
        if (!stbtt_PackBegin(&context, coverage.data(), width, height, 0, 4, nullptr)) break;
        // Returns 0 when some glyph found no room. The coverage of that try is dropped, and the
        // next size starts from a zeroed buffer and overwrites chars.
        const int packed = stbtt_PackFontRange(&context, ttf.data(), 0, float(pixel_size), Font::k_first,
                                               k_count, chars.data());
        stbtt_PackEnd(&context);
        if (packed) return coverage;
    }
    return bad(str("font: the glyphs at ", pixel_size, " px do not fit an atlas")).in_file(path);
}

}  // namespace

Result<Font> Font::load(const std::string& path, int pixel_size) {
    if (pixel_size < 4 || pixel_size > 256)
        return bad(str("font: pixel size ", pixel_size, " is outside 4..256")).in_file(path);
    const Result<std::vector<unsigned char>> read = read_file(path);
    if (!read) return read.error();
    const std::vector<unsigned char>& ttf = *read;
    // The font info keeps a pointer into ttf instead of a copy, so the bytes must outlive every
    // stbtt call on info, down to the kerning loop.
    stbtt_fontinfo info;
    const int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset))
        return bad("font: not a TrueType font").in_file(path);

    Font font;
    font.pixel_size_ = pixel_size;
    // The scale maps ascent minus descent to pixel_size. With ascent 1500, descent -500, gap 200
    // and 20 px it is 0.01, giving ascent 15, descent 5 and line height 22. The font's descent is
    // negative below the baseline and is stored here as a positive distance.
    const float scale = stbtt_ScaleForPixelHeight(&info, float(pixel_size));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    font.ascent_ = float(ascent) * scale;
    font.descent_ = float(-descent) * scale;
    font.line_height_ = float(ascent - descent + gap) * scale;

    int width = 0, height = 0;
    std::vector<stbtt_packedchar> chars;
    const Result<std::vector<unsigned char>> packed = pack(ttf, pixel_size, width, height, chars, path);
    if (!packed) return packed.error();
    const std::vector<unsigned char>& coverage = *packed;
    font.atlas_.width = width;
    font.atlas_.height = height;
    font.atlas_.rgba.resize(coverage.size() * 4);
    for (size_t i = 0; i < coverage.size(); ++i) {
        uint8_t* px = &font.atlas_.rgba[i * 4];
        // Colour stays white even where coverage is 0, so filtering at a glyph's edge blends only
        // alpha and brings in no dark fringe.
        px[0] = px[1] = px[2] = 255;
        px[3] = coverage[i];
    }

    const Vec2 texel{1.0f / float(width), 1.0f / float(height)};
    for (const stbtt_packedchar& c : chars) {
        FontGlyph g;
        g.atlas = {float(c.x0), float(c.y0), float(c.x1 - c.x0), float(c.y1 - c.y0)};
        // Pixel corners become 0..1 coordinates: x0 = 32 in an atlas 128 wide gives u = 0.25.
        g.uv0 = Vec2(c.x0, c.y0) * texel;
        g.uv1 = Vec2(c.x1, c.y1) * texel;
        g.offset = {c.xoff, c.yoff};
        g.advance = c.xadvance;
        font.glyphs_.push_back(g);
    }

    int glyph_index[k_count];
    // Looked up once per character, since the pair loop below would otherwise repeat the search
    // for both sides of each pair.
    for (int i = 0; i < k_count; ++i) glyph_index[i] = stbtt_FindGlyphIndex(&info, k_first + i);
    font.kerning_.resize(size_t(k_count) * k_count);
    for (int l = 0; l < k_count; ++l) {
        for (int r = 0; r < k_count; ++r) {
            // The row is the left character and the column the right one; readers must index in
            // that order because kerning is not symmetric. The advance is in font units until
            // scaled.
            font.kerning_[size_t(l) * k_count + size_t(r)] =
                float(stbtt_GetGlyphKernAdvance(&info, glyph_index[l], glyph_index[r])) * scale;
        }
    }
    return font;
}

}  // namespace rf
