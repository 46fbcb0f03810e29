// Font atlas baking, measuring and layout.
#include <gtest/gtest.h>

#include "platform/render/font.h"

namespace rf {
namespace {

class FontTest : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, so the tests share one font at size 32 and
    // only read it.
    static void SetUpTestSuite() { font_ = Font::shared(FontFace::regular, 32); }
    static std::shared_ptr<const Font> font_;
};
std::shared_ptr<const Font> FontTest::font_;

TEST_F(FontTest, AtlasHoldsEveryPrintableGlyphInsideIt) {
    const Image& atlas = font_->atlas();
    ASSERT_GT(atlas.width, 0);
    ASSERT_EQ(atlas.rgba.size(), size_t(atlas.width * atlas.height * 4));
    // The range includes k_last, hence the <= comparison.
    for (char c = Font::k_first; c <= Font::k_last; ++c) {
        const FontGlyph& g = font_->glyph(c);
        EXPECT_GT(g.advance, 0) << c;
        EXPECT_GE(g.atlas.x, 0);
        EXPECT_GE(g.atlas.y, 0);
        EXPECT_LE(g.atlas.x + g.atlas.width, float(atlas.width)) << c;
        EXPECT_LE(g.atlas.y + g.atlas.height, float(atlas.height)) << c;
        // The space has an advance but no ink, so its rectangle may be empty.
        if (c != ' ') {
            EXPECT_GT(g.atlas.width * g.atlas.height, 0) << c;
        }
    }
    // Glyphs are drawn: some coverage inside the 'W' rectangle.
    const FontGlyph& w = font_->glyph('W');
    int covered = 0;
    for (int y = int(w.atlas.y); y < int(w.atlas.y + w.atlas.height); ++y) {
        for (int x = int(w.atlas.x); x < int(w.atlas.x + w.atlas.width); ++x) {
            // Counts pixels whose alpha is above 128. Alpha is the last of four bytes: in an atlas
            // 256 wide, pixel (3, 2) has it at (2 * 256 + 3) * 4 + 3 = 2063.
            covered += atlas.rgba[size_t(y * atlas.width + x) * 4 + 3] > 128;
        }
    }
    EXPECT_GT(covered, 20);
}

TEST_F(FontTest, MeasureGrowsWithTextAndSize) {
    const float base = font_->measure("Ring", 20).x;
    EXPECT_GT(font_->measure("Rings", 20).x, base);
    EXPECT_GT(font_->measure("Ring", 40).x, base);
    // Widths scale linearly with the requested size, whatever size the atlas was made at.
    EXPECT_NEAR(font_->measure("Ring", 40).x, 2 * base, 1e-3f);
    EXPECT_EQ(font_->measure("", 20).x, 0.0f);
    EXPECT_GT(font_->measure("MMM", 20).x, font_->measure("iii", 20).x);
}

TEST_F(FontTest, KerningPullsPairsTogether) {
    // kerning() takes no size, so its value is compared with widths measured at 32, the size this
    // font was loaded with.
    EXPECT_LT(font_->kerning('A', 'V'), 0.0f);
    EXPECT_LT(font_->measure("AV", 32).x, font_->measure("A", 32).x + font_->measure("V", 32).x);
    EXPECT_FLOAT_EQ(font_->measure("AV", 32).x,
                    font_->measure("A", 32).x + font_->measure("V", 32).x + font_->kerning('A', 'V'));
    // Quads follow the same advances that measure adds up.
    const auto quads = font_->layout("AVA", 32, {0, 0});
    // Places a lone 'A' where the pen stands after "AV", without kerning against the 'V'. The
    // third quad of "AVA" must differ from it by exactly that kerning.
    const auto apart = font_->layout("A", 32, {font_->measure("AV", 32).x, 0});
    EXPECT_NEAR(quads[2].rect.x, apart[0].rect.x + font_->kerning('V', 'A'), 1e-3f);
}

TEST_F(FontTest, LinesStackAndTheWidestLineCounts) {
    const Vec2 one = font_->measure("Mission 10", 24);
    const Vec2 two = font_->measure("Go\nMission 10", 24);
    EXPECT_NEAR(one.y, font_->line_height(24), 1e-4f);
    EXPECT_NEAR(two.y, 2 * font_->line_height(24), 1e-4f);
    // "Go" is the shorter line, so adding it leaves the width unchanged and only the height
    // doubles.
    EXPECT_FLOAT_EQ(two.x, one.x);
    EXPECT_GT(font_->line_height(24), font_->ascent(24));
}

TEST_F(FontTest, LayoutRunsLeftToRightOnTheBaseline) {
    const auto quads = font_->layout("A b", 32, {100, 50});
    ASSERT_EQ(quads.size(), 2u);  // the space gets no quad
    EXPECT_EQ(quads[0].character, 'A');
    // One pixel of overlap is allowed, since a glyph's rectangle may reach slightly beyond its
    // advance.
    EXPECT_LT(quads[0].rect.x + quads[0].rect.width, quads[1].rect.x + 1);
    EXPECT_GE(quads[0].rect.x, 99.0f);
    // 'A' sits on the baseline, ascent below the origin.
    EXPECT_NEAR(quads[0].rect.y + quads[0].rect.height, 50 + font_->ascent(32), 1.5f);
    for (const TextQuad& q : quads) {
        EXPECT_GE(q.uv0.x, 0.0f);
        EXPECT_LE(q.uv1.x, 1.0f);
        EXPECT_LT(q.uv0.y, q.uv1.y);  // v grows downwards like the rows
    }
}

TEST_F(FontTest, AlignmentPlacesTheLineAroundTheOrigin) {
    const float width = font_->measure("Hangar", 30).x;
    // For a width of 90 and an origin at 200, the line starts at 200, 155 and 110 for left, center
    // and right. Comparing differences cancels the gap between the pen and the ink of the 'H',
    // which is the same in all three.
    const float left = font_->layout("Hangar", 30, {200, 0}, Font::Align::left)[0].rect.x;
    const float center = font_->layout("Hangar", 30, {200, 0}, Font::Align::center)[0].rect.x;
    const float right = font_->layout("Hangar", 30, {200, 0}, Font::Align::right)[0].rect.x;
    EXPECT_NEAR(left - center, width / 2, 1e-3f);
    EXPECT_NEAR(left - right, width, 1e-3f);
}

TEST_F(FontTest, CharactersOutsideTheAtlasShowAsQuestionMarks) {
    // Addresses are compared, so the very same glyph entry must come back. Where char is signed,
    // '\xE9' is negative and falls below the range instead of above it.
    EXPECT_EQ(&font_->glyph('\x01'), &font_->glyph('?'));
    EXPECT_EQ(&font_->glyph('\xE9'), &font_->glyph('?'));
}

TEST(Font, BoldIsWiderThanRegular) {
    const auto regular = Font::shared(FontFace::regular, 24);
    const auto bold = Font::shared(FontFace::bold, 24);
    EXPECT_GT(bold->measure("Mission complete", 24).x, regular->measure("Mission complete", 24).x);
    // Asking again for the same face and size returns the same font object, not a second one.
    EXPECT_EQ(Font::shared(FontFace::bold, 24).get(), bold.get());
}

TEST(Font, BadFilesAndSizesAreReportedWithTheFile) {
    // A missing file, a readable file that is not a font, and a real font at a size too small to
    // accept.
    const std::pair<std::string, int> cases[] = {
        {"/nonexistent/font.ttf", 32},
        {RF_SOURCE_DIR "/CMakeLists.txt", 32},
        {Font::dejavu_path(FontFace::regular), 2},
    };
    for (const auto& [path, size] : cases) {
        Result<Font> font = Font::load(path, size);
        ASSERT_FALSE(font) << path << " loaded";
        // The path is reported even in the last case, where the size is at fault and not the file.
        EXPECT_EQ(font.error().file, path);
        EXPECT_TRUE(font.error().text().starts_with(path + ": font: ")) << font.error().text();
    }
}

}  // namespace
}  // namespace rf
